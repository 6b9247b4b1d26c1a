#include "engine/EffectKernels.h"

#include "platform/foundation/ProcessorFeatures.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

// The kernels are written with the compiler's vector types, eight lanes wide; on x86-64 each is built twice, for
// AVX2/FMA processors and for the baseline, and the loader picks one.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define DP_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define DP_VECTOR_CLONES
#endif
// The vector code compares with `<` only to choose the smaller or larger value; with NaNs and signed zeros out of
// the question (the kernels never make them) that is a plain min or max instruction instead of a compare-and-blend.
#pragma GCC optimize("finite-math-only", "no-signed-zeros")
// Helpers are always inlined, so that each clone gets them built for its own instruction set.
#define DP_INLINE inline __attribute__((always_inline))

// The vector helpers below are inlined into the kernels; their calling convention never crosses a boundary.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace dp::effects {

namespace {

using f32x8 = float __attribute__((vector_size(32)));
using i32x8 = std::int32_t __attribute__((vector_size(32)));
using u32x8 = std::uint32_t __attribute__((vector_size(32)));
using u64x4 = std::uint64_t __attribute__((vector_size(32)));

DP_INLINE f32x8 load(const float* p)
{
    f32x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
DP_INLINE void store(float* p, f32x8 v)
{
    std::memcpy(p, &v, sizeof v);
}
DP_INLINE u32x8 loadPixels(const std::uint32_t* p)
{
    u32x8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
DP_INLINE void storePixels(std::uint32_t* p, u32x8 v)
{
    std::memcpy(p, &v, sizeof v);
}
DP_INLINE f32x8 channel(u32x8 pixels, int shift)
{
    return __builtin_convertvector(__builtin_convertvector((pixels >> shift) & 0xFFu, i32x8), f32x8);
}
DP_INLINE f32x8 splat(float value)
{
    return f32x8{} + value;
}

// Rounded first and clamped as integers, which takes fewer instructions than clamping floats (the values are far
// from the integers' limits).
DP_INLINE u32x8 toByte(f32x8 value)
{
    i32x8 rounded = __builtin_convertvector(value + 0.5f, i32x8);
    rounded = rounded < 0 ? i32x8{} : rounded;
    rounded = rounded > 255 ? i32x8{} + 255 : rounded;
    return reinterpret_cast<u32x8>(rounded);
}

// The noise of eight pixels (x + i, y), as 24-bit integers k: the noise value is k / 2^24.
DP_INLINE i32x8 noiseBlock(std::uint32_t x, std::uint32_t y)
{
    // (x + i)·a + y·b for the eight lanes i, with the lanes' products i·a known beforehand.
    constexpr std::uint32_t a = 0x8DA6B343u;
    u32x8 h = u32x8{0, a, 2 * a, 3 * a, 4 * a, 5 * a, 6 * a, 7 * a} + (x * 0x8DA6B343u + y * 0xD8163841u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return __builtin_convertvector(h >> 8, i32x8);
}

// Values below 0 and above 255 follow the outer parts of the curve, as in the plain version.
DP_INLINE f32x8 expose(f32x8 value, const ExposureCurve& curve)
{
    const f32x8 x = value - curve.bendCentre;
    const f32x8 bend = ((curve.bend[3] * x + curve.bend[2]) * x + curve.bend[1]) * x + curve.bend[0];
    const f32x8 low = value < curve.bendStart ? curve.gain * value : bend;
    return value < curve.bendEnd ? low : curve.scale * value + curve.lift;
}

// Saturation is a linear map, c' = a·L + b·c (a = 1 − s, b = s).
DP_INLINE void adjustBlock(f32x8& blue, f32x8& green, f32x8& red, const ColourSteps& steps)
{
    if (steps.saturation) {
        const f32x8 luma = (0.2126f * red + 0.7152f * green + 0.0722f * blue) * steps.lumaWeight;
        blue = luma + steps.colourWeight * blue;
        green = luma + steps.colourWeight * green;
        red = luma + steps.colourWeight * red;
    }
    if (steps.exposes) {
        // Mostly all three values of all eight pixels are above the bend, where the exposure is a straight line.
        const f32x8 least = blue < green ? (blue < red ? blue : red) : (green < red ? green : red);
        const u64x4 below = reinterpret_cast<u64x4>(least < steps.exposure.bendEnd);
        if ((below[0] | below[1] | below[2] | below[3]) == 0) {
            blue = steps.exposure.scale * blue + steps.exposure.lift;
            green = steps.exposure.scale * green + steps.exposure.lift;
            red = steps.exposure.scale * red + steps.exposure.lift;
        } else {
            blue = expose(blue, steps.exposure);
            green = expose(green, steps.exposure);
            red = expose(red, steps.exposure);
        }
    }
}

// Eight pixels with the saturation, the exposure and the grain of `steps`, packed. The grain is the overlay of grey
// noise n at opacity α, in 0…255 units c + α(2n − 1)·min(c, 255 − c): below the middle 2cn, above it
// 255 − 2(255 − c)(1 − n), both c + α(2n − 1)·(distance to the nearer end).
DP_INLINE u32x8 colourBlock(f32x8 blue, f32x8 green, f32x8 red, std::uint32_t noiseX, const ColourSteps& steps)
{
    adjustBlock(blue, green, red, steps);
    if (steps.grain) {
        // α(2n − 1) in one multiply-add of n's integer k: k · 2α / 2^24 − α.
        const f32x8 amount = __builtin_convertvector(noiseBlock(noiseX, steps.noiseY), f32x8)
                                 * (2 * steps.grainOpacity / 16777216.0f)
                             - steps.grainOpacity;
        auto overlay = [&](f32x8 c) {
            const f32x8 inverse = 255.0f - c;
            return c + amount * (c < inverse ? c : inverse);
        };
        blue = overlay(blue);
        green = overlay(green);
        red = overlay(red);
    }
    return 0xFF000000u | (toByte(red) << 16) | (toByte(green) << 8) | toByte(blue);
}

} // namespace

DP_VECTOR_CLONES
void halvePixelRows(const std::uint32_t* a, const std::uint32_t* b, int count, int lead, int outputs, float* blue,
                    float* green, float* red)
{
    auto scalar = [&](int j) {
        const int x0 = std::clamp(2 * (j - lead), 0, count - 1);
        const int x1 = std::clamp(2 * (j - lead) + 1, 0, count - 1);
        float* planes[3] = {blue, green, red};
        for (int c = 0; c < 3; ++c) {
            const int shift = 8 * c;
            planes[c][j] = float(((a[x0] >> shift) & 0xFF) + ((a[x1] >> shift) & 0xFF) + ((b[x0] >> shift) & 0xFF)
                                 + ((b[x1] >> shift) & 0xFF))
                           * 0.25f;
        }
    };
    // Outputs whose pixels all lie inside the row go eight at a time; the edges one by one.
    const int inside = std::min(outputs, lead + count / 2);
    int j = 0;
    for (; j < std::min(lead, outputs); ++j)
        scalar(j);
    for (; j + 8 <= inside; j += 8) {
        const int x = 2 * (j - lead);
        const u32x8 a0 = loadPixels(a + x), a1 = loadPixels(a + x + 8);
        const u32x8 b0 = loadPixels(b + x), b1 = loadPixels(b + x + 8);
        float* planes[3] = {blue, green, red};
        for (int c = 0; c < 3; ++c) {
            const int shift = 8 * c;
            const u32x8 low = ((a0 >> shift) & 0xFFu) + ((b0 >> shift) & 0xFFu);
            const u32x8 high = ((a1 >> shift) & 0xFFu) + ((b1 >> shift) & 0xFFu);
            const u32x8 pairs = __builtin_shuffle(low, high, u32x8{0, 2, 4, 6, 8, 10, 12, 14})
                                + __builtin_shuffle(low, high, u32x8{1, 3, 5, 7, 9, 11, 13, 15});
            store(planes[c] + j, __builtin_convertvector(__builtin_convertvector(pairs, i32x8), f32x8) * 0.25f);
        }
    }
    for (; j < outputs; ++j)
        scalar(j);
}

DP_VECTOR_CLONES
void halveRow(const float* a, const float* b, int count, float* out)
{
    const int outputs = (count + 1) / 2;
    int j = 0;
    for (; 2 * j + 16 <= count; j += 8) {
        const f32x8 sum0 = load(a + 2 * j) + load(b + 2 * j);
        const f32x8 sum1 = load(a + 2 * j + 8) + load(b + 2 * j + 8);
        const f32x8 even = __builtin_shuffle(sum0, sum1, i32x8{0, 2, 4, 6, 8, 10, 12, 14});
        const f32x8 odd = __builtin_shuffle(sum0, sum1, i32x8{1, 3, 5, 7, 9, 11, 13, 15});
        store(out + j, (even + odd) * 0.25f);
    }
    for (; j < outputs; ++j) {
        const int second = std::min(2 * j + 1, count - 1);
        out[j] = (a[2 * j] + a[second] + b[2 * j] + b[second]) * 0.25f;
    }
}

std::vector<float> gaussianWeights(double sigma, int radius)
{
    std::vector<double> raw(std::size_t(radius) + 1);
    double total = 0;
    for (int k = 0; k <= radius; ++k) {
        raw[std::size_t(k)] = std::exp(-double(k) * k / (2 * sigma * sigma));
        total += k == 0 ? raw[0] : 2 * raw[std::size_t(k)];
    }
    std::vector<float> weights(raw.size());
    for (std::size_t k = 0; k < raw.size(); ++k)
        weights[k] = static_cast<float>(raw[k] / total);
    return weights;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC target("avx2")
#define DP_FIXED_AVX2
namespace avx2 {
#include "engine/EffectKernels.inc"
#include "engine/DoubleAndColourRow.inc"
} // namespace avx2
#undef DP_FIXED_AVX2
#pragma GCC pop_options
const bool avx2KernelsBuilt = true;
#else
const bool avx2KernelsBuilt = false;
#endif
std::atomic<bool> hasAvx2{avx2KernelsBuilt && processorHasAvx2()};

namespace baseline {
#include "engine/EffectKernels.inc"
#include "engine/DoubleAndColourRow.inc"
} // namespace baseline

} // namespace

void useFixedKernels(FixedKernels kernels)
{
    hasAvx2 = avx2KernelsBuilt && processorHasAvx2() && kernels == FixedKernels::fastest;
}

std::vector<std::uint16_t> fixedWeights(const std::vector<float>& weights)
{
    std::vector<std::uint16_t> fixed(weights.size());
    int outer = 0;
    for (std::size_t k = 1; k < weights.size(); ++k) {
        fixed[k] = static_cast<std::uint16_t>(std::lround(double(weights[k]) * 65536));
        outer += fixed[k];
    }
    // The centre takes what is left, so that the weights add up to exactly one and flat areas stay flat.
    fixed[0] = static_cast<std::uint16_t>(std::max(32768 - outer, 0));
    return fixed;
}

std::uint16_t fixedRounding(int radius)
{
    return static_cast<std::uint16_t>((radius + 1) / 2);
}

DP_VECTOR_CLONES
void unpackFixedRow(const std::uint32_t* source, int count, std::uint16_t* blue, std::uint16_t* green,
                    std::uint16_t* red)
{
    using u16x8 = std::uint16_t __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const u32x8 pixels = loadPixels(source + i);
        std::uint16_t* planes[3] = {blue, green, red};
        for (int c = 0; c < 3; ++c) {
            const u16x8 values = __builtin_convertvector(((pixels >> (8 * c)) & 0xFFu) << 7, u16x8);
            std::memcpy(planes[c] + i, &values, sizeof values);
        }
    }
    for (; i < count; ++i) {
        blue[i] = static_cast<std::uint16_t>((source[i] & 0xFF) << 7);
        green[i] = static_cast<std::uint16_t>(((source[i] >> 8) & 0xFF) << 7);
        red[i] = static_cast<std::uint16_t>(((source[i] >> 16) & 0xFF) << 7);
    }
}

DP_VECTOR_CLONES
void toFixedRow(const float* levels, int count, std::uint16_t* out)
{
    using u16x8 = std::uint16_t __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const u16x8 values = __builtin_convertvector(__builtin_convertvector(load(levels + i) * 128.0f + 0.5f, i32x8),
                                                     u16x8);
        std::memcpy(out + i, &values, sizeof values);
    }
    for (; i < count; ++i)
        out[i] = static_cast<std::uint16_t>(levels[i] * 128.0f + 0.5f);
}

void blurFixedRow(const std::uint16_t* padded, int count, const std::uint16_t* weights, int radius,
                  std::uint16_t* out)
{
    if (hasAvx2)
        avx2::blurFixedRow(padded, count, weights, radius, fixedRounding(radius), out);
    else
        baseline::blurFixedRow(padded, count, weights, radius, fixedRounding(radius), out);
}

void blurFixedColumns(const std::uint16_t* const* rows, int count, const std::uint16_t* weights, int radius,
                      float* first, float* second)
{
    if (hasAvx2)
        avx2::blurFixedColumns(rows, count, weights, radius, fixedRounding(radius), first, second);
    else
        baseline::blurFixedColumns(rows, count, weights, radius, fixedRounding(radius), first, second);
}

DP_VECTOR_CLONES
void doubleRow(const float* padded, int count, float* out)
{
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const f32x8 before = load(padded + i);
        const f32x8 at = load(padded + i + 1);
        const f32x8 after = load(padded + i + 2);
        const f32x8 even = 0.25f * before + 0.75f * at;
        const f32x8 odd = 0.75f * at + 0.25f * after;
        store(out + 2 * i, __builtin_shuffle(even, odd, i32x8{0, 8, 1, 9, 2, 10, 3, 11}));
        store(out + 2 * i + 8, __builtin_shuffle(even, odd, i32x8{4, 12, 5, 13, 6, 14, 7, 15}));
    }
    for (; i < count; ++i) {
        out[2 * i] = 0.25f * padded[i] + 0.75f * padded[i + 1];
        out[2 * i + 1] = 0.75f * padded[i + 1] + 0.25f * padded[i + 2];
    }
}

DP_VECTOR_CLONES
void mixRows(const float* near, const float* far, int count, float* out)
{
    int x = 0;
    for (; x + 8 <= count; x += 8)
        store(out + x, 0.75f * load(near + x) + 0.25f * load(far + x));
    for (; x < count; ++x)
        out[x] = 0.75f * near[x] + 0.25f * far[x];
}

// The last values of a row of three planes, fewer than a block, padded with zeros to a whole block.
struct PlaneTail {
    float blue[8] = {}, green[8] = {}, red[8] = {};

    PlaneTail(const float* blueValues, const float* greenValues, const float* redValues, int count)
    {
        std::memcpy(blue, blueValues, sizeof(float) * std::size_t(count));
        std::memcpy(green, greenValues, sizeof(float) * std::size_t(count));
        std::memcpy(red, redValues, sizeof(float) * std::size_t(count));
    }
};

DP_VECTOR_CLONES
void adjustRow(float* blue, float* green, float* red, int count, const ColourSteps& steps)
{
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        f32x8 b = load(blue + x), g = load(green + x), r = load(red + x);
        adjustBlock(b, g, r, steps);
        store(blue + x, b);
        store(green + x, g);
        store(red + x, r);
    }
    if (x < count) {
        const int rest = count - x;
        PlaneTail tail(blue + x, green + x, red + x, rest);
        f32x8 vb = load(tail.blue), vg = load(tail.green), vr = load(tail.red);
        adjustBlock(vb, vg, vr, steps);
        store(tail.blue, vb);
        store(tail.green, vg);
        store(tail.red, vr);
        std::memcpy(blue + x, tail.blue, sizeof(float) * rest);
        std::memcpy(green + x, tail.green, sizeof(float) * rest);
        std::memcpy(red + x, tail.red, sizeof(float) * rest);
    }
}

DP_VECTOR_CLONES
void colourRow(const float* blue, const float* green, const float* red, int count, const ColourSteps& steps,
               std::uint32_t* out)
{
    int x = 0;
    for (; x + 8 <= count; x += 8)
        storePixels(out + x, colourBlock(load(blue + x), load(green + x), load(red + x), steps.noiseX + x, steps));
    if (x < count) {
        const int rest = count - x;
        const PlaneTail tail(blue + x, green + x, red + x, rest);
        std::uint32_t pixels[8];
        storePixels(pixels, colourBlock(load(tail.blue), load(tail.green), load(tail.red), steps.noiseX + x, steps));
        std::memcpy(out + x, pixels, sizeof(std::uint32_t) * rest);
    }
}

void doubleAndColourRow(const float* const (&near)[3], const float* const (&far)[3], int count,
                        const ColourSteps& steps, std::uint32_t* out)
{
    if (hasAvx2)
        avx2::doubleAndColourRow(near, far, count, steps, out);
    else
        baseline::doubleAndColourRow(near, far, count, steps, out);
}

DP_VECTOR_CLONES
void colourRow(const std::uint32_t* source, int count, const ColourSteps& steps, std::uint32_t* out)
{
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const u32x8 pixels = loadPixels(source + x);
        storePixels(out + x, colourBlock(channel(pixels, 0), channel(pixels, 8), channel(pixels, 16),
                                         steps.noiseX + x, steps));
    }
    if (x < count) {
        std::uint32_t tail[8] = {};
        const int rest = count - x;
        std::memcpy(tail, source + x, sizeof(std::uint32_t) * rest);
        const u32x8 pixels = loadPixels(tail);
        storePixels(tail, colourBlock(channel(pixels, 0), channel(pixels, 8), channel(pixels, 16),
                                      steps.noiseX + x, steps));
        std::memcpy(out + x, tail, sizeof(std::uint32_t) * rest);
    }
}

} // namespace dp::effects
