#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace dp {

// What a source of machine events calls, always on the main thread. Any entry may be empty.
struct SystemEventHandlers {
    std::function<void()> screenLocked;
    std::function<void()> screenUnlocked;
    // The displays are blanked or powered down, or shown again.
    std::function<void()> displaySlept;
    std::function<void()> displayWoke;
    // The machine is going to sleep, or has woken.
    std::function<void()> systemWillSleep;
    std::function<void()> systemDidWake;
    std::function<void()> sessionResigned;
    std::function<void()> sessionBecameActive;
    // Low Power Mode may have changed.
    std::function<void()> powerStateChanged;
    // The providing power source may have changed.
    std::function<void()> powerSourcesChanged;
};

// One source of lock, sleep, session and power events. `start` is called once; before it nothing is delivered.
class SystemEventSource {
public:
    virtual ~SystemEventSource() = default;
    virtual void start(SystemEventHandlers handlers) = 0;
};

// The machine's power state as last known.
class PowerStatus {
public:
    static inline const QString batteryPower = QStringLiteral("Battery Power");
    static inline const QString acPower = QStringLiteral("AC Power");

    virtual ~PowerStatus() = default;
    // batteryPower or acPower; nothing when no power source is known.
    virtual std::optional<QString> providingPowerSourceType() const = 0;
    virtual bool isLowPowerModeEnabled() const = 0;
};

} // namespace dp
