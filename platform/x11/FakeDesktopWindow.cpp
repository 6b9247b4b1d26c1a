#include "platform/x11/FakeDesktopWindow.h"

#include <algorithm>
#include <cmath>

namespace dp {

FakeDesktopWindow::FakeDesktopWindow(const ScreenInfo& screen) : frame_(screen.frame), scale_(screen.backingScale)
{
    frameHistory.push_back(frame_);
    resizeSurface();
}

FakeDesktopWindow::~FakeDesktopWindow() = default;

void FakeDesktopWindow::resizeSurface()
{
    const QSize pixels(static_cast<int>(std::lround(frame_.width() * scale_)),
                       static_cast<int>(std::lround(frame_.height() * scale_)));
    surface = QImage(pixels, QImage::Format_RGB32);
    surface.fill(Qt::black);
}

void FakeDesktopWindow::setFrame(const QRect& frame, bool display)
{
    if (closed_)
        return;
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
    auto observer = std::make_shared<std::function<void()>>(std::move(handler));
    observers_.push_back(observer);
    std::weak_ptr<std::function<void()>> weak = observer;
    // The token may outlive the window: it only reaches the window's list through the observer it removes.
    return std::make_unique<ObserverToken>([this, weak] {
        auto observer = weak.lock();
        if (!observer)
            return;
        *observer = nullptr;
        observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
    });
}

int FakeDesktopWindow::observerCount() const
{
    return static_cast<int>(observers_.size());
}

void FakeDesktopWindow::setVisibleForTest(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    const auto observers = observers_;
    for (const auto& observer : observers)
        if (*observer)
            (*observer)();
}

bool FakeDesktopWindow::flush(bool force)
{
    if (!force && !updateRequested)
        return false;
    updateRequested = false;
    if (!draw_ || closed_)
        return false;
    ++drawCount;
    draw_(surface, behind);
    return true;
}

std::unique_ptr<DesktopWindow> FakeDesktopWindowFactory::makeWindow(const ScreenInfo& screen)
{
    auto window = std::make_unique<FakeDesktopWindow>(screen);
    windows.push_back(window.get());
    return window;
}

} // namespace dp
