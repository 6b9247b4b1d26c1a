/*
 * Connects one desktop window to a hosted layer tree. The window's resize handler lays the layer
 * out again, and its draw handler composes the layer into the window's image through the view's
 * own compositor. A change to the layer asks the window to redraw. detach removes every handler
 * the view installed, and the destructor calls it, so the window is left with no callbacks into a
 * destroyed view.
 */
#include "engine/WallpaperHostView.h"

#include "platform/compositor/Layer.h"
#include "platform/x11/DesktopWindow.h"

#include <cmath>

namespace dp {

WallpaperHostView::WallpaperHostView(DesktopWindow& window) : window_(&window)
{
    window_->setResizeHandler([this] { layout(); });
    window_->setDrawHandler([this](QImage& target, const QImage& behind) {
        if (!layer_ || target.isNull())
            return;
        const double width = bounds().width();
        // Scale is target pixels per point: a 2880-pixel target on 1440-point bounds gives 2. With
        // zero width it falls back to the window's backing scale.
        const double scale = width > 0 ? target.width() / width : window_->backingScale();
        compositor_.compose(*layer_, target, scale, behind);
    });
}

WallpaperHostView::~WallpaperHostView()
{
    detach();
}

void WallpaperHostView::setLayer(std::shared_ptr<Layer> layer)
{
    // The old layer's handler captures this view, so it is cleared before that layer is replaced.
    if (layer_)
        layer_->setChangeHandler(nullptr);
    layer_ = std::move(layer);
    if (layer_ && window_) {
        layer_->setChangeHandler([this] {
            // A change nobody can see yet (as before the first fade-in) is not drawn; a new ground picture is
            // asked for by the window itself.
            if (!compositor_.wouldDrawOnlyTheGroundAgain(*layer_, pixelSize()))
                window_->requestUpdate();
        });
        layer_->setFrame(bounds());
        window_->requestUpdate();
    }
}

QSize WallpaperHostView::pixelSize() const
{
    const QRectF rect = bounds();
    const double scale = window_ ? window_->backingScale() : 1.0;
    // Rounded to the nearest pixel: 1366 points at scale 1.5 gives 2049.
    return QSize(static_cast<int>(std::lround(rect.width() * scale)), static_cast<int>(std::lround(rect.height() * scale)));
}

QRectF WallpaperHostView::bounds() const
{
    return window_ ? QRectF(QPointF(0, 0), QSizeF(window_->frame().size())) : QRectF();
}

void WallpaperHostView::layout()
{
    if (!window_)
        return;
    const QRectF rect = bounds();
    if (layer_)
        layer_->setFrame(rect);
    if (onLayout)
        onLayout(rect);
}

void WallpaperHostView::detach()
{
    if (!window_)
        return;
    window_->setDrawHandler(nullptr);
    window_->setResizeHandler(nullptr);
    if (layer_)
        layer_->setChangeHandler(nullptr);
    // With window_ null, a later layout or detach does nothing, and setLayer installs no handler.
    window_ = nullptr;
}

} // namespace dp
