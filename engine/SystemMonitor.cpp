/*
 * Tracks lock, display sleep, system sleep, session and power state from event sources, and
 * reports changes through onChange and, for events that resume, onResume. start gives every source
 * handlers that each hold a guarded pointer, so an event arriving after the monitor is destroyed
 * does nothing. Power events are posted through the scheduler and re-read the power status there.
 * The battery refresh notifies only when the state really flipped, unlike the other handlers.
 */
#include "engine/SystemMonitor.h"

#include <QPointer>

namespace dp {

SystemMonitor::SystemMonitor(Scheduler& scheduler, PowerStatus& power, std::vector<SystemEventSource*> sources,
                             QObject* parent)
    : QObject(parent), scheduler_(scheduler), power_(power), sources_(std::move(sources)),
      isLowPowerMode_(power.isLowPowerModeEnabled())
{
}

void SystemMonitor::start()
{
    // A second call would hand every source the handlers again.
    if (started_)
        return;
    started_ = true;

    const QPointer<SystemMonitor> self(this);
    auto entry = [self](void (SystemMonitor::*handler)()) {
        return [self, handler] {
            if (self)
                (self.data()->*handler)();
        };
    };
    const SystemEventHandlers handlers{
        .screenLocked = entry(&SystemMonitor::screenLocked),
        .screenUnlocked = entry(&SystemMonitor::screenUnlocked),
        .displaySlept = entry(&SystemMonitor::displaySlept),
        .displayWoke = entry(&SystemMonitor::displayWoke),
        .systemWillSleep = entry(&SystemMonitor::systemWillSleep),
        .systemDidWake = entry(&SystemMonitor::systemDidWake),
        .sessionResigned = entry(&SystemMonitor::sessionResigned),
        .sessionBecameActive = entry(&SystemMonitor::sessionBecameActive),
        .powerStateChanged = entry(&SystemMonitor::powerStateChanged),
        .powerSourcesChanged = entry(&SystemMonitor::powerSourcesChanged),
    };
    // The battery state is read before the sources start, so the first power-source event compares
    // against a current value.
    isOnBattery_ = isOnBatteryPower();
    for (SystemEventSource* source : sources_)
        source->start(handlers);
}

void SystemMonitor::screenLocked()
{
    isScreenLocked_ = true;
    changed(false);
}

void SystemMonitor::screenUnlocked()
{
    isScreenLocked_ = false;
    // Unlocking clears the system-asleep flag as well, so a missing wake event does not leave it
    // set.
    systemAsleep_ = false;
    changed(true);
}

void SystemMonitor::displaySlept()
{
    displaysAsleep_ = true;
    changed(false);
}

void SystemMonitor::displayWoke()
{
    displaysAsleep_ = false;
    changed(true);
}

void SystemMonitor::systemWillSleep()
{
    systemAsleep_ = true;
    changed(false);
}

void SystemMonitor::systemDidWake()
{
    systemAsleep_ = false;
    changed(true);
}

void SystemMonitor::sessionResigned()
{
    isSessionActive_ = false;
    changed(false);
}

void SystemMonitor::sessionBecameActive()
{
    isSessionActive_ = true;
    changed(true);
}

void SystemMonitor::powerStateChanged()
{
    // Deferred to the scheduler and guarded in case the monitor is gone; it notifies even when the
    // mode did not change.
    scheduler_.post([self = QPointer<SystemMonitor>(this)] {
        if (self)
            self->refreshLowPowerMode();
    });
}

void SystemMonitor::powerSourcesChanged()
{
    scheduler_.post([self = QPointer<SystemMonitor>(this)] {
        if (self)
            self->refreshBatteryState();
    });
}

void SystemMonitor::refreshLowPowerMode()
{
    isLowPowerMode_ = power_.isLowPowerModeEnabled();
    if (onChange)
        onChange();
}

void SystemMonitor::refreshBatteryState()
{
    const bool onBattery = isOnBatteryPower();
    if (onBattery == isOnBattery_)
        return;
    isOnBattery_ = onBattery;
    if (onChange)
        onChange();
}

bool SystemMonitor::isOnBatteryPower() const
{
    const std::optional<QString> type = power_.providingPowerSourceType();
    return type && *type == PowerStatus::batteryPower;
}

// Every state event calls onChange; only unlock, wake, display wake and session activation also
// call onResume.
void SystemMonitor::changed(bool resumed)
{
    if (onChange)
        onChange();
    if (resumed && onResume)
        onResume();
}

} // namespace dp
