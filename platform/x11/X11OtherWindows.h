#pragma once

#include "platform/x11/OtherWindows.h"

namespace dp {

// The other programs' windows through the window manager's EWMH lists: a window counts when it is a normal window
// (or has no type), lies on the current workspace (or on all of them), isn't hidden already and belongs to another
// process. Iconifying is the ICCCM request (WM_CHANGE_STATE to the root window); showing again maps the window,
// which a window manager answers by restoring it. Without X or a window manager nothing happens.
class X11OtherWindows final : public OtherWindows {
public:
    QList<quint32> iconifyOthers() override;
    void showAgain(const QList<quint32>& windows) override;
};

} // namespace dp
