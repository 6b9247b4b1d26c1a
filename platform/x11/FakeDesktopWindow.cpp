/*
 * Implements the test window and its factory. The window keeps its frame, a black device-pixel
 * surface sized from the frame and the scale, and the handlers it was given, and it runs the draw
 * handler only when the test calls flush. The test-side setters change the visibility or the
 * drawn-over program, and they tell the occlusion observers only when something really changes.
 * Once the window is closed, setFrame and orderBack do nothing and flush never draws.
 */
#include "platform/x11/FakeDesktopWindow.h"

#include <algorithm>
#include <cmath>

namespace dp {

FakeDesktopWindow::FakeDesktopWindow(const ScreenInfo& screen, bool visible)
    : frame_(screen.frame), scale_(screen.backingScale), visible_(visible)
{
    // frameHistory starts with the screen's frame, so a test sees every frame the window ever had,
    // the first one included.
    frameHistory.push_back(frame_);
    resizeSurface();
}

FakeDesktopWindow::~FakeDesktopWindow() = default;

void FakeDesktopWindow::resizeSurface()
{
    // The size is rounded to the nearest device pixel: a frame 1366 wide at scale 1.5 gives 2049
    // pixels.
    const QSize pixels(static_cast<int>(std::lround(frame_.width() * scale_)),
                       static_cast<int>(std::lround(frame_.height() * scale_)));
    surface = QImage(pixels, QImage::Format_RGB32);
    surface.fill(Qt::black);
}

void FakeDesktopWindow::setFrame(const QRect& frame, bool display)
{
    if (closed_)
        return;
    // Only a change of size rebuilds the surface and runs the resize handler, and both happen
    // before the draw that `display` asks for; a plain move keeps the current picture.
    const bool resized = frame.size() != frame_.size();
    frame_ = frame;
    frameHistory.push_back(frame);
    if (resized) {
        resizeSurface();
        if (resize_)
            resize_();
    }
    if (display)
        flush(true);
}

void FakeDesktopWindow::orderBack()
{
    if (closed_)
        return;
    orderedIn = true;
    ++orderBackCount;
}

void FakeDesktopWindow::close()
{
    closed_ = true;
    orderedIn = false;
    draw_ = nullptr;
    resize_ = nullptr;
}

std::unique_ptr<ObserverToken> FakeDesktopWindow::observeOcclusion(std::function<void()> handler)
{
    return observers_.add(std::move(handler));
}

int FakeDesktopWindow::observerCount() const
{
    return observers_.count();
}

void FakeDesktopWindow::setVisibleForTest(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    observers_.notify();
}

void FakeDesktopWindow::setDesktopDrawnOverForTest(std::optional<QString> program)
{
    // A named program hides the window entirely, so visibility follows from the name; observers
    // hear nothing unless the name or the visibility differs.
    const bool visible = !program;
    if (program == desktopDrawnOver_ && visible == visible_)
        return;
    desktopDrawnOver_ = std::move(program);
    visible_ = visible;
    observers_.notify();
}

bool FakeDesktopWindow::flush(bool force)
{
    if (!force && !updateRequested)
        return false;
    // The request is cleared even when nothing can draw, so a later flush without force does not
    // draw for it.
    updateRequested = false;
    if (!draw_ || closed_)
        return false;
    ++drawCount;
    draw_(surface, behind);
    return true;
}

std::unique_ptr<DesktopWindow> FakeDesktopWindowFactory::makeWindow(const ScreenInfo& screen)
{
    auto window = std::make_unique<FakeDesktopWindow>(screen, nextWindowVisible);
    // A drawn-over program set before creation goes through the test setter, which leaves the
    // window covered whatever nextWindowVisible said.
    if (nextWindowDesktopDrawnOver)
        window->setDesktopDrawnOverForTest(nextWindowDesktopDrawnOver);
    windows.push_back(window.get());
    return window;
}

} // namespace dp
