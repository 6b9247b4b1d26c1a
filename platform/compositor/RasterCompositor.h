#pragma once

#include "platform/compositor/OverlayPass.h"
#include "platform/compositor/TextPicture.h"

#include <QImage>
#include <QRectF>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace dp::media {
class UnconvertedPicture;
}

namespace dp {

class Layer;
class PlayerLayer;

// Draws a layer tree, as it is on screen now (presentation values), into a picture of device pixels.
// Overlays that cover their superlayer (a black vignette, flat tints and dims) are fused into one pass; what an
// opaque layer covers is not drawn; vignette and text pictures are kept until their inputs change.
class RasterCompositor {
public:
    // `target` is RGB32 or ARGB32_Premultiplied; `scale` is device pixels per point. `behind` is what shows where
    // the tree draws nothing: when null, transparency for a picture with alpha, else black.
    void compose(Layer& root, QImage& target, double scale, const QImage& behind = QImage());

    // Whether drawing `root` into a picture of `size` now would give the picture composed last: both show nothing
    // but what lies behind the tree (as before a wallpaper first fades in).
    bool wouldDrawOnlyTheGroundAgain(const Layer& root, QSize size) const;

    int composedFrames() const { return frames_; }
    int vignetteRenders() const { return vignettes_.renders(); }
    // How often the steady overlays were folded into one layer.
    int overlayFolds() const { return folds_.folds(); }
    int textRenders() const { return textRenders_; }

private:
    struct Canvas;
    void drawLayer(Layer& layer, Canvas& canvas, const QRectF& parentRect);
    const Layer* firstDrawnOverGround(Layer& root, const QRectF& rootRect) const;
    void drawOverGround(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity);
    void drawContentAndSublayers(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity);
    void drawContent(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity);
    void drawText(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity);
    void drawPlayer(Layer& layer, Canvas& canvas, const QRectF& rect, double opacity);
    // Converts an unconverted frame straight into `target` of the picture; false when it can't go there.
    static bool convertInPlace(const media::UnconvertedPicture& picture, Canvas& canvas, const QRect& target);
    // Fuses the overlays starting at `first`; gives how many it drew (0 when the layer there is no overlay).
    std::size_t drawOverlayRun(Layer& parent, std::size_t first, Canvas& canvas, const QRectF& rect);
    // The overlays starting at `first` fused into `overlay`; gives how many there are.
    std::size_t overlayRun(Layer& parent, std::size_t first, const QRectF& rect, FusedOverlay& overlay);
    // Draws `layer` and the overlays after it in one pass when `layer` shows a converted frame alone; gives how
    // many overlays it drew (0 when it drew nothing).
    std::size_t drawFrameUnderOverlays(Layer& layer, Layer& parent, std::size_t overlaysFirst, Canvas& canvas,
                                       const QRectF& parentRect);
    PlayerLayer* soleOpaquePlayer(Layer& layer, const QRectF& parentRect) const;
    bool coversOpaquely(const Layer& layer, const QRectF& rect) const;
    std::optional<std::size_t> topmostCoveringSublayer(const Layer& layer, const QRectF& rect) const;
    QImage& groupBuffer(std::size_t depth, QSize size);

    struct TextEntry {
        std::weak_ptr<const Layer> layer;
        quint64 version = 0;
        QSize size;
        double scale = 0;
        TextPicture picture;
    };

    double scale_ = 1;
    int frames_ = 0;
    QSize groundOnlySize_; // the size of the last picture when it showed only the ground, else invalid
    bool drewTheTree_ = false;
    int textRenders_ = 0;
    std::size_t groupDepth_ = 0;
    VignetteCache vignettes_;
    FoldedLayerCache folds_;
    std::map<const Layer*, TextEntry> texts_;
    std::vector<QImage> groupBuffers_;
};

} // namespace dp
