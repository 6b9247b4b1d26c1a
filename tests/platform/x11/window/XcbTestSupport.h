#pragma once

#include "platform/x11/XcbSupport.h"

#include <QColor>
#include <QProcess>
#include <QRect>
#include <vector>

namespace dp::test {

// Plain X windows and pictures for the tests, made on Qt's own connection.
xcb_window_t makeCoveringWindow(const QRect& rect);
void moveWindow(xcb_window_t window, const QRect& rect);
// The top-level windows whose _NET_WM_WINDOW_TYPE holds _NET_WM_WINDOW_TYPE_DESKTOP.
std::vector<xcb_window_t> desktopWindows();
// Sets the root window's background picture (_XROOTPMAP_ID) to a solid colour; gives the pixmap.
xcb_pixmap_t setRootPicture(QColor colour);
// Takes the root window's background picture away again and frees it.
void clearRootPicture(xcb_pixmap_t pixmap);
// The depth of the visual a window was made with; 0 when it can't be found.
int visualDepth(xcb_window_t window);
bool hasExtension(const char* name);

// A black desktop-type window of another program (a connection of its own to the display Qt runs on), named by
// its WM_CLASS, shown over `rect` above every window there is; with `alpha`, made with a 32-bit visual and half
// see-through. Destroyed when this goes.
class OtherProgramsDesktop {
public:
    explicit OtherProgramsDesktop(const QRect& rect, bool alpha = false,
                                  const QByteArray& wmClass = QByteArray("deskicons\0Deskicons\0", 20));
    ~OtherProgramsDesktop();
    OtherProgramsDesktop(const OtherProgramsDesktop&) = delete;
    OtherProgramsDesktop& operator=(const OtherProgramsDesktop&) = delete;

    xcb_window_t id() const { return window_; }
    int depth() const { return depth_; }

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
    int depth_ = 0;
};

// xcompmgr on the display Qt runs on, from start() until this goes.
class CompositingManager {
public:
    ~CompositingManager();
    // Gives whether it runs and owns the compositing manager selection.
    bool start();

private:
    QProcess process_;
};

} // namespace dp::test
