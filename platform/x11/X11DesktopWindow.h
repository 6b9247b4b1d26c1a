#pragma once

#include "platform/x11/DesktopWindow.h"

#include <memory>

namespace dp {

class StackingMonitor;

// Desktop windows on the X display Qt runs on: a QWindow with a raster backing store (shared memory through Qt's
// xcb plugin) marked as the desktop through EWMH, with an empty input shape.
class X11DesktopWindowFactory final : public DesktopWindowFactory {
public:
    X11DesktopWindowFactory();
    ~X11DesktopWindowFactory() override;

    std::unique_ptr<DesktopWindow> makeWindow(const ScreenInfo& screen) override;

private:
    std::unique_ptr<StackingMonitor> stacking_;
};

} // namespace dp
