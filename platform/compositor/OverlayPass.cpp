#include "platform/compositor/OverlayPass.h"

#include "platform/foundation/ProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define DP_OVERLAY_AVX2 1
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

std::uint16_t fixedByte(double value)
{
    return static_cast<std::uint16_t>(std::clamp(std::lround(value * 255.0), 0L, 255L));
}

// The overlays in fixed point: factors of 256, bytes of the added colour.
struct FixedOverlay {
    std::uint16_t addRed = 0;
    std::uint16_t addGreen = 0;
    std::uint16_t addBlue = 0;
    std::uint16_t keep = 256;       // of every flat
    std::uint16_t keepSteady = 256; // of the steady flats
    std::uint16_t keepMoving = 256; // of the others
    std::uint16_t strength = 0;     // of the vignette

    explicit FixedOverlay(const FusedOverlay& overlay)
    {
        double all = 1.0, steady = 1.0, moving = 1.0;
        double add[3] = {0, 0, 0};
        for (std::size_t i = 0; i < overlay.flats.size(); ++i) {
            const QColor& colour = overlay.flats[i];
            const double alpha = std::clamp(static_cast<double>(colour.alphaF()), 0.0, 1.0);
            add[0] = add[0] * (1 - alpha) + colour.redF() * alpha;
            add[1] = add[1] * (1 - alpha) + colour.greenF() * alpha;
            add[2] = add[2] * (1 - alpha) + colour.blueF() * alpha;
            all *= 1 - alpha;
            (overlay.steady(i) ? steady : moving) *= 1 - alpha;
        }
        addRed = fixedByte(add[0]);
        addGreen = fixedByte(add[1]);
        addBlue = fixedByte(add[2]);
        const auto fixed = [](double k) { return static_cast<std::uint16_t>(std::lround(k * 256.0)); };
        keep = fixed(all);
        keepSteady = fixed(steady);
        keepMoving = fixed(moving);
        strength = fixed(std::clamp(overlay.vignetteStrength, 0.0, 1.0));
    }

    // The vignette lets through v = 255 − (shape × strength) of 255 at a pixel; v + (v >> 7) brings that to
    // 0…256 exactly at both ends.
    std::uint32_t shareAt(std::uint32_t shape) const
    {
        const std::uint32_t v = 255 - ((shape * strength + 128) >> 8);
        return v + (v >> 7);
    }
    // (A keep of 1 is 256, which would overflow the 16-bit products of the pass: the factor is then the share.)
    static std::uint32_t factor(std::uint32_t share, std::uint16_t keepOf256)
    {
        return keepOf256 >= 256 ? share : (share * keepOf256 + 128) >> 8;
    }
};

// The constants of one pass, for the row functions.
struct RowPass {
    std::uint16_t addRed;
    std::uint16_t addGreen;
    std::uint16_t addBlue;
    std::uint16_t keep;
    bool keepsAll;
    std::uint16_t strength;
    std::uint32_t sourceAlpha;
};

#if defined(DP_OVERLAY_AVX2)
#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // the vector helpers are inlined; no call passes vectors

// The pass over a row sixteen pixels at a time, with the same sums as the eight-pixel loop of apply(); returns how
// many pixels it did.
int applyRowAvx2(std::uint32_t* line, const std::uint32_t* from, const std::uint8_t* through, const uchar* shade,
                 int width, const RowPass& pass)
{
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i sourceAlpha = _mm256_set1_epi32(static_cast<int>(pass.sourceAlpha));
    const __m256i add = _mm256_setr_epi16(
        static_cast<short>(pass.addBlue), static_cast<short>(pass.addGreen), static_cast<short>(pass.addRed), 0,
        static_cast<short>(pass.addBlue), static_cast<short>(pass.addGreen), static_cast<short>(pass.addRed), 0,
        static_cast<short>(pass.addBlue), static_cast<short>(pass.addGreen), static_cast<short>(pass.addRed), 0,
        static_cast<short>(pass.addBlue), static_cast<short>(pass.addGreen), static_cast<short>(pass.addRed), 0);
    const __m256i rounding = _mm256_set1_epi16(128);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep = _mm256_set1_epi16(static_cast<short>(pass.keep));
    const __m256i strength = _mm256_set1_epi16(static_cast<short>(pass.strength));
    const __m256i full = _mm256_set1_epi16(255);
    const auto scaled = [&](__m256i values, __m256i factor) {
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(values, factor), rounding), 8);
    };
    const auto twoPairs = [&](__m256i pixels, __m256i factors) { return _mm256_add_epi16(scaled(pixels, factors), add); };
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i f = keep;
        if (through) {
            f = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(through + x)));
            f = _mm256_add_epi16(f, _mm256_srli_epi16(f, 7));
            if (!pass.keepsAll)
                f = scaled(f, keep);
        } else if (shade) {
            __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(shade + x)));
            v = _mm256_sub_epi16(full, scaled(v, strength));
            v = _mm256_add_epi16(v, _mm256_srli_epi16(v, 7));
            f = pass.keepsAll ? v : scaled(v, keep);
        }
        // Factors 0–3 and 8–11 to the low lane, 4–7 and 12–15 to the high one, where the pixels' unpacks find them.
        f = _mm256_permute4x64_epi64(f, 0xD8);
        const __m256i firstFactors = _mm256_unpacklo_epi16(f, f);  // f0 f0 … f3 f3 | f4 f4 … f7 f7
        const __m256i secondFactors = _mm256_unpackhi_epi16(f, f); // f8 f8 … f11 f11 | f12 f12 … f15 f15
        const auto* in = reinterpret_cast<const __m256i*>(from + x);
        auto* at = reinterpret_cast<__m256i*>(line + x);
        const __m256i first = _mm256_xor_si256(_mm256_or_si256(_mm256_loadu_si256(in), sourceAlpha), alphaMask);
        const __m256i second =
            _mm256_xor_si256(_mm256_or_si256(_mm256_loadu_si256(in + 1), sourceAlpha), alphaMask);
        const __m256i p0 = twoPairs(_mm256_unpacklo_epi8(first, zero), _mm256_unpacklo_epi32(firstFactors, firstFactors));
        const __m256i p1 = twoPairs(_mm256_unpackhi_epi8(first, zero), _mm256_unpackhi_epi32(firstFactors, firstFactors));
        const __m256i p2 =
            twoPairs(_mm256_unpacklo_epi8(second, zero), _mm256_unpacklo_epi32(secondFactors, secondFactors));
        const __m256i p3 =
            twoPairs(_mm256_unpackhi_epi8(second, zero), _mm256_unpackhi_epi32(secondFactors, secondFactors));
        _mm256_storeu_si256(at, _mm256_xor_si256(_mm256_packus_epi16(p0, p1), alphaMask));
        _mm256_storeu_si256(at + 1, _mm256_xor_si256(_mm256_packus_epi16(p2, p3), alphaMask));
    }
    return x;
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#endif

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

FoldedLayer FusedOverlay::fold() const
{
    FoldedLayer layer;
    if (!vignette || vignette->isNull())
        return layer;
    const FixedOverlay fixed(*this);
    layer.size = vignette->size();
    layer.vignette = vignette->cacheKey();
    layer.strength = fixed.strength;
    layer.keep = fixed.keepSteady;
    const int width = layer.size.width();
    layer.through.resize(std::size_t(width) * std::size_t(layer.size.height()));
    std::uint8_t table[256];
    for (std::uint32_t shape = 0; shape < 256; ++shape) {
        const std::uint32_t factor = FixedOverlay::factor(fixed.shareAt(shape), fixed.keepSteady);
        table[shape] = static_cast<std::uint8_t>(factor < 128 ? factor : factor - 1); // see FoldedLayer
    }
    for (int y = 0; y < layer.size.height(); ++y) {
        const uchar* shade = vignette->constScanLine(y);
        std::uint8_t* row = layer.through.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = table[shade[x]];
    }
    return layer;
}

const FoldedLayer& FoldedLayerCache::layer(const FusedOverlay& overlay)
{
    const FixedOverlay fixed(overlay);
    if (!overlay.vignette || layer_.vignette != overlay.vignette->cacheKey() || layer_.strength != fixed.strength ||
        layer_.keep != fixed.keepSteady || layer_.size != overlay.vignette->size()) {
        layer_ = FoldedLayer(); // the old layer's memory goes before the new one's is taken
        layer_ = overlay.fold();
        ++folds_;
    }
    return layer_;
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
    const FixedOverlay fixed(*this);
    const std::uint16_t addRed = fixed.addRed;
    const std::uint16_t addGreen = fixed.addGreen;
    const std::uint16_t addBlue = fixed.addBlue;
    // With a folded layer its values are the vignette's share times the steady flats' keep: only the moving
    // flats' keep is left to apply.
    const bool useFolded = folded && vignette && folded->size == rect.size();
    const std::uint16_t keepFixed = useFolded ? fixed.keepMoving : fixed.keep;
    const bool keepsAll = keepFixed >= 256;
    const auto throughAt = [&fixed](std::uint32_t shape) { return fixed.shareAt(shape); };
    const auto factorAt = [keepFixed](std::uint32_t share) { return FixedOverlay::factor(share, keepFixed); };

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
    const __m128i strengthVector = _mm_set1_epi16(static_cast<short>(fixed.strength));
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
    [[maybe_unused]] const RowPass pass{addRed, addGreen, addBlue, keepFixed, keepsAll, fixed.strength, sourceAlpha};
#if defined(__SSE2__)
    const __m128i sourceAlphaVector = _mm_set1_epi32(static_cast<int>(sourceAlpha));
#endif
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(bits + y * bytesPerLine) + area.left();
        const auto* from =
            source ? reinterpret_cast<const std::uint32_t*>(source + (y - rect.top()) * sourceBytesPerLine) +
                         (area.left() - rect.left())
                   : line;
        const uchar* shade = vignette && !useFolded
                                 ? vignette->constScanLine(y - rect.top()) + (area.left() - rect.left())
                                 : nullptr;
        const std::uint8_t* through =
            useFolded ? folded->through.data() + std::size_t(y - rect.top()) * std::size_t(rect.width()) +
                            (area.left() - rect.left())
                      : nullptr;
        int x = 0;
#if defined(DP_OVERLAY_AVX2)
        if (processorHasAvx2())
            x = applyRowAvx2(line, from, through, shade, width, pass);
#endif
#if defined(__SSE2__)
        for (; x + 8 <= width; x += 8) {
            __m128i f16 = keepVector;
            if (through) {
                std::memcpy(&f16, through + x, 8);
                f16 = _mm_unpacklo_epi8(f16, zero);
                f16 = _mm_add_epi16(f16, _mm_srli_epi16(f16, 7));
                if (!keepsAll)
                    f16 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(f16, keepVector), rounding), 8);
            } else if (shade) {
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
            const std::uint32_t f = through  ? factorAt(through[x] + (through[x] >> 7u))
                                    : shade  ? factorAt(throughAt(shade[x]))
                                             : keepFixed;
            line[x] = scalarPixel(from[x] | sourceAlpha, f);
        }
    }
}

} // namespace dp
