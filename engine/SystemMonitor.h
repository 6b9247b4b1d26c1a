#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/system/SystemEvents.h"

#include <QObject>
#include <functional>
#include <vector>

namespace dp {

// Watches the machine state that pauses the wallpaper by itself: screen lock, display sleep, the login session
// being switched away, battery power and Low Power Mode. It keeps one flag per condition and tells its owner
// through `onChange` (a flag may have changed) and `onResume` (back from a lock, a sleep or a session switch);
// the owner decides what the flags mean. Main thread only.
class SystemMonitor final : public QObject {
    Q_OBJECT
public:
    // Low Power Mode is read now; the battery state when started.
    SystemMonitor(Scheduler& scheduler, PowerStatus& power, std::vector<SystemEventSource*> sources,
                  QObject* parent = nullptr);

    bool isScreenLocked() const { return isScreenLocked_; }
    // The displays sleep or the machine goes to sleep: asleep while either source says so.
    bool isDisplayAsleep() const { return displaysAsleep_ || systemAsleep_; }
    bool isSessionActive() const { return isSessionActive_; }
    bool isOnBattery() const { return isOnBattery_; }
    bool isLowPowerMode() const { return isLowPowerMode_; }
    bool isStarted() const { return started_; }

    std::function<void()> onChange;
    std::function<void()> onResume;

    // Starts every source and reads the battery state, without calling onChange. Runs once.
    void start();

    // What the sources call. Each sets its flag even when it already had that value, then calls onChange and,
    // for unlock, wake and session activation, onResume. The displays' sleep and the machine's are kept apart:
    // waking the machine leaves blanked displays asleep, and showing the displays again leaves a machine that
    // goes to sleep asleep. Unlocking means the machine is awake, so it ends the machine's sleep; displays that
    // are still blanked stay asleep.
    void screenLocked();
    void screenUnlocked();
    void displaySlept();
    void displayWoke();
    void systemWillSleep();
    void systemDidWake();
    void sessionResigned();
    void sessionBecameActive();
    // Queues refreshLowPowerMode on the main thread and returns.
    void powerStateChanged();
    // Queues refreshBatteryState on the main thread and returns.
    void powerSourcesChanged();

    // Reads Low Power Mode, then calls onChange whether or not it changed.
    void refreshLowPowerMode();
    // Reads the battery state; calls onChange only when it changed.
    void refreshBatteryState();
    // True exactly when the providing power source is battery power.
    bool isOnBatteryPower() const;

private:
    void changed(bool resumed);

    Scheduler& scheduler_;
    PowerStatus& power_;
    std::vector<SystemEventSource*> sources_;
    bool isScreenLocked_ = false;
    bool displaysAsleep_ = false;
    bool systemAsleep_ = false;
    bool isSessionActive_ = true;
    bool isOnBattery_ = false;
    bool isLowPowerMode_;
    bool started_ = false;
};

} // namespace dp
