#pragma once

#include "platform/x11/IdleTime.h"
#include "platform/x11/ScreenSaverConnection.h"

namespace dp {

// The X server's idle time, from the screen-saver extension (one round trip per read).
class XScreenSaverIdleTime final : public IdleTime {
public:
    explicit XScreenSaverIdleTime(const QString& displayName = QString()) : connection_(displayName) {}
    double secondsSinceLastInput() const override;

private:
    ScreenSaverConnection connection_;
};

} // namespace dp
