#include "platform/compositor/OverlayPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace dp {

namespace {

// The alpha of the gradient at a position t (0 at the centre, 1 at the edge of the ellipse), extended beyond.
double gradientAlpha(const VignetteShape& shape, double t)
{
    const auto& locations = shape.locations;
    const auto& alphas = shape.alphas;
    if (alphas.empty())
        return 0;
    const std::size_t count = std::min(locations.size(), alphas.size());
    if (count == 0)
        return alphas.front();
    if (t <= locations.front())
        return alphas.front();
    for (std::size_t i = 1; i < count; ++i) {
        if (t <= locations[i]) {
            const double span = locations[i] - locations[i - 1];
            const double f = span > 0 ? (t - locations[i - 1]) / span : 1.0;
            return alphas[i - 1] + (alphas[i] - alphas[i - 1]) * f;
        }
    }
    return alphas[count - 1];
}

} // namespace

QImage renderVignette(const VignetteShape& shape)
{
    QImage image(shape.size, QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    const int width = shape.size.width();
    const int height = shape.size.height();
    // The gradient's unit square has its origin at the bottom left, like the layers.
    const double centreX = shape.startPoint.x() * width;
    const double centreY = (1 - shape.startPoint.y()) * height;
    const double radiusX = std::max(std::abs(shape.endPoint.x() - shape.startPoint.x()) * width, 1e-6);
    const double radiusY = std::max(std::abs(shape.endPoint.y() - shape.startPoint.y()) * height, 1e-6);

    // A lookup of the gradient by squared distance keeps the per-pixel work to a multiply and an index.
    constexpr int steps = 4096;
    constexpr double maxSquared = 4.0;
    std::vector<uchar> lookup(steps + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = std::sqrt(maxSquared * i / steps);
        const double alpha = std::clamp(gradientAlpha(shape, t), 0.0, 1.0);
        lookup[static_cast<std::size_t>(i)] = static_cast<uchar>(std::lround(255 * (1 - alpha)));
    }
    const uchar beyond = lookup[steps];
    std::vector<double> columnTerm(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double dx = (x + 0.5 - centreX) / radiusX;
        columnTerm[static_cast<std::size_t>(x)] = dx * dx;
    }
    for (int y = 0; y < height; ++y) {
        const double dy = (y + 0.5 - centreY) / radiusY;
        const double rowTerm = dy * dy;
        uchar* line = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double squared = rowTerm + columnTerm[static_cast<std::size_t>(x)];
            line[x] = squared >= maxSquared ? beyond
                                            : lookup[static_cast<std::size_t>(squared * (steps / maxSquared) + 0.5)];
        }
    }
    return image;
}

const QImage& VignetteCache::image(const VignetteShape& shape)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->shape == shape) {
            std::rotate(it, it + 1, entries_.end());
            return entries_.back().image;
        }
    }
    constexpr std::size_t kept = 3;
    if (entries_.size() >= kept)
        entries_.erase(entries_.begin());
    ++renders_;
    entries_.push_back({shape, renderVignette(shape)});
    return entries_.back().image;
}

void FusedOverlay::apply(uchar* bits, qsizetype bytesPerLine, const QRect& rect, const QRect& clip) const
{
    const QRect area = rect & clip;
    if (area.isEmpty())
        return;
    // out = in × m + add, where m is the product of what every overlay lets through and add the colour they
    // leave, as 16.16 fixed point.
    double keep = 1.0;
    double add[3] = {0, 0, 0};
    for (const QColor& colour : flats) {
        const double alpha = std::clamp(static_cast<double>(colour.alphaF()), 0.0, 1.0);
        add[0] = add[0] * (1 - alpha) + colour.redF() * alpha;
        add[1] = add[1] * (1 - alpha) + colour.greenF() * alpha;
        add[2] = add[2] * (1 - alpha) + colour.blueF() * alpha;
        keep *= 1 - alpha;
    }
    const std::uint32_t keepFixed = static_cast<std::uint32_t>(std::lround(keep * 65536.0));
    // With a vignette byte v (0…255): m = v × keep / 255, so m × 65536 = (v × keepPerByte) >> 8.
    const std::uint32_t keepPerByte = static_cast<std::uint32_t>(std::lround(keep * 65536.0 * 256.0 / 255.0));
    const std::uint32_t addRed = static_cast<std::uint32_t>(std::lround(add[0] * 255.0 * 65536.0)) + 32768;
    const std::uint32_t addGreen = static_cast<std::uint32_t>(std::lround(add[1] * 255.0 * 65536.0)) + 32768;
    const std::uint32_t addBlue = static_cast<std::uint32_t>(std::lround(add[2] * 255.0 * 65536.0)) + 32768;

    const int width = area.width();
    std::vector<std::uint32_t> factors(static_cast<std::size_t>(width), keepFixed);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(bits + y * bytesPerLine) + area.left();
        std::uint32_t* factor = factors.data();
        if (vignette) {
            const uchar* shade = vignette->constScanLine(y - rect.top()) + (area.left() - rect.left());
            for (int x = 0; x < width; ++x)
                factor[x] = (shade[x] * keepPerByte) >> 8;
        }
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = line[x];
            const std::uint32_t f = factor[x];
            const std::uint32_t a = pixel >> 24;
            const std::uint32_t r = (pixel >> 16) & 0xff;
            const std::uint32_t g = (pixel >> 8) & 0xff;
            const std::uint32_t b = pixel & 0xff;
            const std::uint32_t outA = 255 - (((255 - a) * f + 32768) >> 16);
            const std::uint32_t outR = std::min<std::uint32_t>((r * f + addRed) >> 16, 255);
            const std::uint32_t outG = std::min<std::uint32_t>((g * f + addGreen) >> 16, 255);
            const std::uint32_t outB = std::min<std::uint32_t>((b * f + addBlue) >> 16, 255);
            line[x] = (outA << 24) | (outR << 16) | (outG << 8) | outB;
        }
    }
}

} // namespace dp
