#pragma once

#include "platform/compositor/ObserverToken.h"
#include "platform/x11/Screens.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

namespace dp {

// A borderless window covering one screen below every other window and the desktop icons, on every workspace,
// never focused, letting every click through. Its picture is drawn by the draw handler, at device pixels, each
// time an update was requested (and when the window system needs it). Main thread only.
class DesktopWindow {
public:
    // Draws the window's picture into `target` (device pixels). `behind` is what shows through where the picture
    // is translucent (same size, or null when the window system blends the window itself).
    using DrawHandler = std::function<void(QImage& target, const QImage& behind)>;

    virtual ~DesktopWindow() = default;

    // In device-independent pixels, global desktop coordinates.
    virtual QRect frame() const = 0;
    // Moves and resizes the window; with `display`, draws it again at once.
    virtual void setFrame(const QRect& frame, bool display) = 0;
    virtual double backingScale() const = 0;
    // Shows the window (again) at the bottom of the stacking order.
    virtual void orderBack() = 0;
    virtual void orderOut() = 0;
    // Closes the window for good; the object stays valid and does nothing more.
    virtual void close() = 0;
    virtual bool isClosed() const = 0;

    // Whether some part of the window is not covered by other windows of the current workspace.
    virtual bool isVisible() const = 0;
    // When another program draws its own desktop over this window and hides it entirely: that program's name
    // (empty when nothing names it). Nothing otherwise.
    virtual std::optional<QString> desktopDrawnOver() const = 0;
    // `handler` runs whenever isVisible() or desktopDrawnOver() changes, until the token is removed.
    virtual std::unique_ptr<ObserverToken> observeOcclusion(std::function<void()> handler) = 0;

    virtual void setDrawHandler(DrawHandler handler) = 0;
    // Runs after the window's size changed, before it is drawn at the new size.
    virtual void setResizeHandler(std::function<void()> handler) = 0;
    // Has the window drawn again soon; several requests before that draw it once.
    virtual void requestUpdate() = 0;
};

class DesktopWindowFactory {
public:
    virtual ~DesktopWindowFactory() = default;
    // A new window with the screen's frame, not yet shown (orderBack shows it).
    virtual std::unique_ptr<DesktopWindow> makeWindow(const ScreenInfo& screen) = 0;
};

} // namespace dp
