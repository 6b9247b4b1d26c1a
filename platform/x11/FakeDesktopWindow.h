#pragma once

#include "platform/x11/DesktopWindow.h"

#include <vector>

namespace dp {

// A window for tests: it draws into a picture when the test calls flush(), and its visibility is set by the test.
class FakeDesktopWindow final : public DesktopWindow {
public:
    FakeDesktopWindow(const ScreenInfo& screen, bool visible);
    ~FakeDesktopWindow() override;

    QRect frame() const override { return frame_; }
    void setFrame(const QRect& frame, bool display) override;
    double backingScale() const override { return scale_; }
    void orderBack() override;
    void orderOut() override { orderedIn = false; }
    void close() override;
    bool isClosed() const override { return closed_; }
    bool isVisible() const override { return visible_; }
    std::optional<QString> desktopDrawnOver() const override { return desktopDrawnOver_; }
    std::unique_ptr<ObserverToken> observeOcclusion(std::function<void()> handler) override;
    void setDrawHandler(DrawHandler handler) override { draw_ = std::move(handler); }
    void setResizeHandler(std::function<void()> handler) override { resize_ = std::move(handler); }
    void requestUpdate() override { updateRequested = true; }

    // --- the test's side
    // Covers (false) or uncovers (true) the window, telling the observers when that changes.
    void setVisibleForTest(bool visible);
    // Another program's desktop drawn over the window (a name), or taken away (nothing); covers or uncovers it
    // too, telling the observers when that changes.
    void setDesktopDrawnOverForTest(std::optional<QString> program);
    // Draws the picture when an update was requested (or always with `force`); gives whether it drew.
    bool flush(bool force = false);
    int observerCount() const;

    QImage surface;
    QImage behind;
    bool updateRequested = false;
    bool orderedIn = false;
    int orderBackCount = 0;
    int drawCount = 0;
    std::vector<QRect> frameHistory;

private:
    void resizeSurface();

    QRect frame_;
    double scale_;
    bool closed_ = false;
    bool visible_ = true;
    std::optional<QString> desktopDrawnOver_;
    DrawHandler draw_;
    std::function<void()> resize_;
    ObserverList observers_;
};

// Makes fake windows and keeps a pointer to each (valid while its renderer keeps the window).
class FakeDesktopWindowFactory final : public DesktopWindowFactory {
public:
    std::unique_ptr<DesktopWindow> makeWindow(const ScreenInfo& screen) override;
    std::vector<FakeDesktopWindow*> windows;
    // Whether the windows made from now on start uncovered, or with another program's desktop drawn over them.
    bool nextWindowVisible = true;
    std::optional<QString> nextWindowDesktopDrawnOver;
};

} // namespace dp
