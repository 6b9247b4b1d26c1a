#pragma once

#include <QString>

struct xcb_connection_t;

namespace dp::bench {

// A plain window covering the whole screen, typed as the desktop (_NET_WM_WINDOW_TYPE_DESKTOP) and shown, for
// another player to draw into (mpv --wid). Destroyed when this goes.
class DesktopTypeWindow {
public:
    explicit DesktopTypeWindow(const QString& displayName);
    ~DesktopTypeWindow();
    DesktopTypeWindow(const DesktopTypeWindow&) = delete;
    DesktopTypeWindow& operator=(const DesktopTypeWindow&) = delete;

    // 0 when it could not be made.
    quint32 id() const { return window_; }

private:
    xcb_connection_t* connection_ = nullptr;
    quint32 window_ = 0;
};

} // namespace dp::bench
