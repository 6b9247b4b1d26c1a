#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <vector>

namespace dp {

// The shape of a black radial gradient over a whole rectangle. Its alphas are relative to the strongest (which
// is 1), so that one picture serves every strength of the same gradient.
struct VignetteShape {
    QSize size;
    QPointF startPoint;
    QPointF endPoint;
    std::vector<double> locations;
    std::vector<double> alphas; // of the black colour at each location, relative to the strongest

    friend bool operator==(const VignetteShape&, const VignetteShape&) = default;
};

// The picture 255 × (relative gradient alpha) at each pixel, one byte per pixel (Format_Grayscale8).
QImage renderVignette(const VignetteShape& shape);

// Keeps the last few vignette pictures, so that a steady look costs nothing to draw again.
class VignetteCache {
public:
    const QImage& image(const VignetteShape& shape);
    int renders() const { return renders_; }

private:
    struct Entry {
        VignetteShape shape;
        QImage image;
    };
    std::vector<Entry> entries_; // most recently used last
    int renders_ = 0;
};

struct FoldedLayer;

// Several overlays that each cover the whole rectangle (an optional black vignette first, then flat colours with
// their alphas), fused into one pass over the pixels: out = in × (1 − strength × vignette) × k + add.
struct FusedOverlay {
    const QImage* vignette = nullptr; // from renderVignette at the rectangle's size, or none
    double vignetteStrength = 0;      // the alpha of the vignette's strongest point (0…1)
    std::vector<QColor> flats;        // each colour with its effective alpha, back to front
    // Which flats stay as they are (are not being animated); empty: none.
    std::vector<bool> steadyFlats;
    // The vignette and the steady flats folded into one layer (see fold()); the other flats are applied over it.
    const FoldedLayer* folded = nullptr;

    bool drawsSomething() const { return vignette || !flats.empty(); }
    // What the vignette at its strength and the steady flats let through at each pixel of the vignette.
    FoldedLayer fold() const;

    // Applies the overlays to `rect` of an RGB32 or ARGB32_Premultiplied picture (`bits` is its first byte).
    // With a `source`, an opaque 32-bit picture of the rectangle's size (its first byte), the overlays are
    // applied to it on the way into the picture: it is drawn and overlaid in one pass.
    void apply(uchar* bits, qsizetype bytesPerLine, const QRect& rect, const QRect& clip,
               const uchar* source = nullptr, qsizetype sourceBytesPerLine = 0) const;
    bool steady(std::size_t flat) const { return flat < steadyFlats.size() && steadyFlats[flat]; }
};

// The overlays that stay as they are for a screen (the vignette at its strength, a tint) folded into one
// precomputed layer: what it lets through at each pixel, row after row, one byte a pixel: a byte t stands for
// t + (t >> 7) of 256 (0…256, exact but for 128).
struct FoldedLayer {
    QSize size;
    std::vector<std::uint8_t> through;
    // What it was folded from.
    qint64 vignette = 0; // the picture's cache key
    int strength = -1;
    int keep = -1;
};

// Keeps the folded layer of the last steady overlays, so that a steady look is folded once.
class FoldedLayerCache {
public:
    const FoldedLayer& layer(const FusedOverlay& overlay);
    int folds() const { return folds_; }

private:
    FoldedLayer layer_;
    int folds_ = 0;
};

} // namespace dp
