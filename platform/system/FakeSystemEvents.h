#pragma once

#include "platform/system/SystemEvents.h"

namespace dp {

// System events for tests: the test sets the power state and calls the handlers the monitor installed.
class FakeSystemEvents final : public SystemEventSource, public PowerStatus {
public:
    void start(SystemEventHandlers newHandlers) override
    {
        handlers = std::move(newHandlers);
        ++startCount;
    }
    std::optional<QString> providingPowerSourceType() const override { return powerSourceType; }
    bool isLowPowerModeEnabled() const override { return lowPowerMode; }

    // Changes the providing power source and tells the monitor, as the platform does.
    void setPowerSource(std::optional<QString> type)
    {
        powerSourceType = std::move(type);
        if (handlers.powerSourcesChanged)
            handlers.powerSourcesChanged();
    }
    void setLowPowerMode(bool enabled)
    {
        lowPowerMode = enabled;
        if (handlers.powerStateChanged)
            handlers.powerStateChanged();
    }

    SystemEventHandlers handlers;
    int startCount = 0;
    std::optional<QString> powerSourceType = PowerStatus::acPower;
    bool lowPowerMode = false;
};

} // namespace dp
