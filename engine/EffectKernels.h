#pragma once

// The row kernels of the fast video effects: planar rows, eight or sixteen values at a time. Internal to
// VideoEffects.cpp; see VideoEffects.h for the maths.

#include <cstdint>
#include <vector>

namespace dp::effects {

// A picture as three planes (blue, green, red), each row `stride` values long: floats in levels (0…255), or the
// fixed-point values of the blur (levels × 128).
template <typename Value>
struct PlanesOf {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<Value> data;

    void resize(int newWidth, int newHeight)
    {
        width = newWidth;
        height = newHeight;
        stride = (newWidth + 7) / 8 * 8;
        data.resize(std::size_t(stride) * height * 3);
    }
    Value* row(int channel, int y) { return data.data() + (std::size_t(channel) * height + y) * stride; }
    const Value* row(int channel, int y) const
    {
        return data.data() + (std::size_t(channel) * height + y) * stride;
    }
};
using Planes = PlanesOf<float>;
using FixedPlanes = PlanesOf<std::uint16_t>;

// Two rows of RGB32 pixels averaged in 2×2 blocks into the three planes: output j covers pixels 2(j − lead) and
// the next, with the pixels outside [0, count) taken from the nearest edge; `outputs` values per plane.
void halvePixelRows(const std::uint32_t* a, const std::uint32_t* b, int count, int lead, int outputs, float* blue,
                    float* green, float* red);

// out[j] = (a[2j] + a[2j+1] + b[2j] + b[2j+1]) / 4, the last pixel repeated when `count` is odd; `count` inputs.
void halveRow(const float* a, const float* b, int count, float* out);

// Gaussian weights w[0..radius] (w[0] the centre), normalised over the whole symmetric kernel.
std::vector<float> gaussianWeights(double sigma, int radius);

// The blur works in 16-bit fixed point, values being levels × 128 (0…32640): both passes add up to within a few
// hundredths of a level of a floating-point blur.
// The weights of gaussianWeights in that form.
std::vector<std::uint16_t> fixedWeights(const std::vector<float>& weights);
// Splits a row of RGB32 pixels into three planes of fixed-point values.
void unpackFixedRow(const std::uint32_t* source, int count, std::uint16_t* blue, std::uint16_t* green,
                    std::uint16_t* red);
// A row of levels in that form, rounded.
void toFixedRow(const float* levels, int count, std::uint16_t* out);
// One row blurred horizontally; `padded` holds the row with `radius` repeated edge values before and after it.
void blurFixedRow(const std::uint16_t* padded, int count, const std::uint16_t* weights, int radius,
                  std::uint16_t* out);
// Two neighbouring rows y and y + 1 of a vertical blur at once, in floating-point levels: `rows[k]` is the source
// row at offset k − radius from y, for k from 0 to 2 × radius + 1 (edges repeated by the caller).
void blurFixedColumns(const std::uint16_t* const* rows, int count, const std::uint16_t* weights, int radius,
                      float* first, float* second);
// Which version of the fixed-point blur runs: the fastest the processor has, or the baseline one (so that tests
// on an AVX2 processor can check the baseline gives the same sums).
enum class FixedKernels { fastest, baseline };
void useFixedKernels(FixedKernels kernels);

// Doubles a row: `padded` holds `count` values with the edge values repeated once before and after;
// out[2i] = ¼ p[i−1] + ¾ p[i], out[2i+1] = ¾ p[i] + ¼ p[i+1]; 2 × count outputs.
void doubleRow(const float* padded, int count, float* out);
// out = ¾ near + ¼ far.
void mixRows(const float* near, const float* far, int count, float* out);

// The exposure in levels (0…255; see exposedValue), in the three parts the sRGB curves make of it for a gain
// g = 2^EV ≥ 1: below `bendStart` (10.3 / g levels) decoding and encoding are both on their straight parts and
// c' = g·c; from `bendEnd` (10.3 levels) on they are both powers, which cancel out to c' = scale·c + lift; in between
// lies a short bend, taken as the cubic through four points of the exact curve, in powers of c − bendCentre.
struct ExposureCurve {
    float gain = 1;
    float bendStart = 0;
    float bendEnd = 0;
    float bendCentre = 0;
    float bend[4] = {};
    float scale = 1;
    float lift = 0;
};

// The per-pixel steps after the blur, for one output row.
struct ColourSteps {
    bool saturation = false;
    bool exposes = false;
    bool grain = false;
    // c' = lumaWeight × L + colourWeight × c: saturation s gives 1 − s and s.
    float lumaWeight = 0;
    float colourWeight = 1;
    ExposureCurve exposure;
    float grainOpacity = 0;
    std::uint32_t noiseX = 0; // the noise coordinates of the row's first pixel
    std::uint32_t noiseY = 0;
};
// Only the saturation and the exposure, in place.
void adjustRow(float* blue, float* green, float* red, int count, const ColourSteps& steps);
// From the planes of a blurred row.
void colourRow(const float* blue, const float* green, const float* red, int count, const ColourSteps& steps,
               std::uint32_t* out);
// Straight from RGB32 pixels (no blur).
void colourRow(const std::uint32_t* source, int count, const ColourSteps& steps, std::uint32_t* out);
// mixRows, doubleRow and colourRow in one pass with no row of levels in between, for the grain alone (the saturation
// and the exposure of `steps` are left out): `near` and `far` are the three planes of the rows mixed, each holding
// (count + 1) / 2 values with the edge values repeated once before and after (as doubleRow's `padded`); `count`
// pixels are written to `out`. It works in 16-bit fixed point, in 32nds of a level, for levels from −1024 to 1024
// whose neighbours lie less than 1024 levels apart, so a value may differ by one from colourRow's.
void doubleAndColourRow(const float* const (&near)[3], const float* const (&far)[3], int count,
                        const ColourSteps& steps, std::uint32_t* out);

// The noise pattern (see VideoEffects.h): identical for the scalar and the vector code.
inline std::uint32_t noiseHash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 0x8DA6B343u + y * 0xD8163841u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}
inline float noiseValue(std::uint32_t x, std::uint32_t y)
{
    return static_cast<float>(noiseHash(x, y) >> 8) * (1.0f / 16777216.0f);
}

} // namespace dp::effects
