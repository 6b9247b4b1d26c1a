#include "platform/compositor/OverlayPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        lookup[static_cast<std::size_t>(i)] = static_cast<uchar>(std::lround(255 * alpha));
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

void FusedOverlay::apply(uchar* bits, qsizetype bytesPerLine, const QRect& rect, const QRect& clip,
                         const uchar* source, qsizetype sourceBytesPerLine) const
{
    const QRect area = rect & clip;
    if (area.isEmpty())
        return;
    // out = in × m + add, where m is the product of what every overlay lets through (times the vignette's share
    // at the pixel) and add the colour they leave. m is kept as F = m × 256; the alpha byte is inverted around
    // the multiply, so that it becomes 255 − (255 − alpha) × m: what the overlays leave is opaque.
    double keep = 1.0;
    double add[3] = {0, 0, 0};
    for (const QColor& colour : flats) {
        const double alpha = std::clamp(static_cast<double>(colour.alphaF()), 0.0, 1.0);
        add[0] = add[0] * (1 - alpha) + colour.redF() * alpha;
        add[1] = add[1] * (1 - alpha) + colour.greenF() * alpha;
        add[2] = add[2] * (1 - alpha) + colour.blueF() * alpha;
        keep *= 1 - alpha;
    }
    const auto byte = [](double value) {
        return static_cast<std::uint16_t>(std::clamp(std::lround(value * 255.0), 0L, 255L));
    };
    const std::uint16_t addRed = byte(add[0]);
    const std::uint16_t addGreen = byte(add[1]);
    const std::uint16_t addBlue = byte(add[2]);
    const auto keepFixed = static_cast<std::uint16_t>(std::lround(keep * 256.0));
    // The vignette lets through v = 255 − (shape × strength) of 255 at a pixel; v + (v >> 7) brings that to
    // 0…256 exactly at both ends.
    const auto strength = static_cast<std::uint16_t>(std::lround(std::clamp(vignetteStrength, 0.0, 1.0) * 256.0));
    const auto throughAt = [strength](std::uint32_t shape) { return 255 - ((shape * strength + 128) >> 8); };
    // (keep 1 is 256, which would overflow the 16-bit products below: its factor is the vignette's own.)
    const bool keepsAll = keepFixed >= 256;
    const auto factorAt = [keepFixed, keepsAll](std::uint32_t v) {
        const std::uint32_t share = v + (v >> 7);
        return keepsAll ? share : (share * keepFixed + 128) >> 8;
    };

    const int width = area.width();
    const auto scalarPixel = [&](std::uint32_t pixel, std::uint32_t f) {
        const std::uint32_t inverted = pixel ^ 0xff000000u;
        const std::uint32_t a = (((inverted >> 24) * f + 128) >> 8) ^ 0xffu;
        const std::uint32_t r = std::min<std::uint32_t>(((((inverted >> 16) & 0xff) * f + 128) >> 8) + addRed, 255);
        const std::uint32_t g = std::min<std::uint32_t>(((((inverted >> 8) & 0xff) * f + 128) >> 8) + addGreen, 255);
        const std::uint32_t b = std::min<std::uint32_t>((((inverted & 0xff) * f + 128) >> 8) + addBlue, 255);
        return (a << 24) | (r << 16) | (g << 8) | b;
    };
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i addVector = _mm_setr_epi16(static_cast<short>(addBlue), static_cast<short>(addGreen),
                                             static_cast<short>(addRed), 0, static_cast<short>(addBlue),
                                             static_cast<short>(addGreen), static_cast<short>(addRed), 0);
    const __m128i rounding = _mm_set1_epi16(128);
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepVector = _mm_set1_epi16(static_cast<short>(keepFixed));
    const __m128i strengthVector = _mm_set1_epi16(static_cast<short>(strength));
    const __m128i full = _mm_set1_epi16(255);
    // Two pixels (8 channels as 16-bit lanes) times their factors, plus the added colour.
    const auto twoPixels = [&](__m128i pixels, __m128i f) {
        __m128i product = _mm_mullo_epi16(pixels, f);
        product = _mm_srli_epi16(_mm_add_epi16(product, rounding), 8);
        return _mm_add_epi16(product, addVector);
    };
#endif
    // A source's alpha is made opaque as it is read, as drawing an RGB32 picture makes it.
    const std::uint32_t sourceAlpha = source ? 0xff000000u : 0u;
#if defined(__SSE2__)
    const __m128i sourceAlphaVector = _mm_set1_epi32(static_cast<int>(sourceAlpha));
#endif
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(bits + y * bytesPerLine) + area.left();
        const auto* from = source ? reinterpret_cast<const std::uint32_t*>(source + (y - rect.top()) * sourceBytesPerLine) +
                                        (area.left() - rect.left())
                                  : line;
        const uchar* shade =
            vignette ? vignette->constScanLine(y - rect.top()) + (area.left() - rect.left()) : nullptr;
        int x = 0;
#if defined(__SSE2__)
        for (; x + 8 <= width; x += 8) {
            __m128i f16 = keepVector;
            if (shade) {
                __m128i v;
                std::memcpy(&v, shade + x, 8);
                v = _mm_unpacklo_epi8(v, zero);
                v = _mm_sub_epi16(full, _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, strengthVector), rounding), 8));
                v = _mm_add_epi16(v, _mm_srli_epi16(v, 7));
                f16 = keepsAll ? v : _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, keepVector), rounding), 8);
            }
            const __m128i lowFactors = _mm_unpacklo_epi16(f16, f16);  // f0 f0 f1 f1 f2 f2 f3 f3
            const __m128i highFactors = _mm_unpackhi_epi16(f16, f16); // f4 f4 … f7 f7
            auto* at = reinterpret_cast<__m128i*>(line + x);
            const auto* in = reinterpret_cast<const __m128i*>(from + x);
            const __m128i first = _mm_xor_si128(_mm_or_si128(_mm_loadu_si128(in), sourceAlphaVector), alphaMask);
            const __m128i second =
                _mm_xor_si128(_mm_or_si128(_mm_loadu_si128(in + 1), sourceAlphaVector), alphaMask);
            const __m128i p0 = twoPixels(_mm_unpacklo_epi8(first, zero), _mm_unpacklo_epi32(lowFactors, lowFactors));
            const __m128i p1 = twoPixels(_mm_unpackhi_epi8(first, zero), _mm_unpackhi_epi32(lowFactors, lowFactors));
            const __m128i p2 =
                twoPixels(_mm_unpacklo_epi8(second, zero), _mm_unpacklo_epi32(highFactors, highFactors));
            const __m128i p3 =
                twoPixels(_mm_unpackhi_epi8(second, zero), _mm_unpackhi_epi32(highFactors, highFactors));
            _mm_storeu_si128(at, _mm_xor_si128(_mm_packus_epi16(p0, p1), alphaMask));
            _mm_storeu_si128(at + 1, _mm_xor_si128(_mm_packus_epi16(p2, p3), alphaMask));
        }
#endif
        for (; x < width; ++x) {
            const std::uint32_t f = shade ? factorAt(throughAt(shade[x])) : keepFixed;
            line[x] = scalarPixel(from[x] | sourceAlpha, f);
        }
    }
}

} // namespace dp
