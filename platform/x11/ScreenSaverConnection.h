#pragma once

#include <QString>
#include <cstdint>

struct xcb_connection_t;

namespace dp {

// A connection of our own to the X server with its screen-saver extension, for the idle time and the blanking
// notifications. Unusable (never crashing) when there is no X server or the server lacks the extension.
class ScreenSaverConnection {
public:
    // `displayName`: as in $DISPLAY; empty for $DISPLAY itself.
    explicit ScreenSaverConnection(const QString& displayName = QString());
    ~ScreenSaverConnection();
    ScreenSaverConnection(const ScreenSaverConnection&) = delete;
    ScreenSaverConnection& operator=(const ScreenSaverConnection&) = delete;

    // True while connected to a server that has the screen-saver extension.
    bool isUsable() const;
    xcb_connection_t* connection() const { return connection_; }
    std::uint32_t rootWindow() const { return root_; }
    // The code of the extension's first event.
    std::uint8_t firstEvent() const { return firstEvent_; }

private:
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint8_t firstEvent_ = 0;
    bool hasExtension_ = false;
};

} // namespace dp
