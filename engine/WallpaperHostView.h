#pragma once

#include "platform/compositor/RasterCompositor.h"

#include <QRectF>
#include <functional>
#include <memory>

namespace dp {

class DesktopWindow;
class Layer;

// The content of a wallpaper window: it hosts a layer tree, lays it out whenever the window's size changes
// (bounds with the origin at the bottom left, in points) and draws it into the window whenever it changed.
class WallpaperHostView {
public:
    explicit WallpaperHostView(DesktopWindow& window);
    ~WallpaperHostView();
    WallpaperHostView(const WallpaperHostView&) = delete;
    WallpaperHostView& operator=(const WallpaperHostView&) = delete;

    std::function<void(const QRectF& bounds)> onLayout;

    // The hosted layer; it is given the view's bounds.
    void setLayer(std::shared_ptr<Layer> layer);
    const std::shared_ptr<Layer>& layer() const { return layer_; }
    QRectF bounds() const;
    // A layout pass: the hosted layer gets the bounds, then onLayout runs with them.
    void layout();
    // Stops hosting: the window draws nothing more from this view.
    void detach();

    const RasterCompositor& compositor() const { return compositor_; }

private:
    QSize pixelSize() const;

    DesktopWindow* window_;
    std::shared_ptr<Layer> layer_;
    RasterCompositor compositor_;
};

} // namespace dp
