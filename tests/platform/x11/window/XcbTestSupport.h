#pragma once

#include "platform/x11/XcbSupport.h"

#include <QColor>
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

} // namespace dp::test
