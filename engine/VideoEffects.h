#pragma once

#include "engine/EffectParams.h"

#include <QImage>
#include <cstdint>

namespace dp {

class RandomSource;
class ParallelRows;

// The colour maths of the effects, for frames of 8-bit sRGB values (QImage::Format_RGB32):
// - the steps work on the stored (gamma-encoded) channel values as numbers from 0 to 1, except the exposure;
// - the values stay unclamped floating point from step to step and are clamped to 0…1 and rounded to 8 bits once,
//   at the end (as a floating-point filter chain would);
// - blur: a Gaussian of sigma = blur × (longer side) / 1920 pixels on the picture with its edges repeated outwards;
// - saturation: c' = L + s × (c − L) with the Rec. 709 luma L = 0.2126 R + 0.7152 G + 0.0722 B;
// - exposure: scales the light, not the stored value: c' = encode(2^EV × decode(c)) with the sRGB transfer
//   functions (see exposedValue);
// - grain: grey noise n, uniform in [0, 1) and independent per pixel, laid over the picture with the overlay
//   blend (b < 0.5 ? 2bn : 1 − 2(1 − b)(1 − n)) at opacity grain × 0.22. The noise is a fixed infinite pattern
//   defined per whole pixel; each frame shows it shifted by a new random whole-pixel offset in [0, 1024)².
// Each step runs only outside its threshold of the neutral value (see EffectSteps).

struct EffectSteps {
    bool blur = false;
    bool saturation = false;
    bool exposure = false;
    bool grain = false;

    bool any() const { return blur || saturation || exposure || grain; }
    bool operator==(const EffectSteps&) const = default;
};

// The steps that run for a set of values (none at all when the values are neutral).
EffectSteps effectSteps(const EffectParams& params);
// The blur's Gaussian sigma in pixels for a frame of this size.
double blurSigma(double blur, QSize frameSize);
// The opacity of the grain layer.
double grainOpacity(double grain);
// One channel value (0…1, sRGB-encoded) after an exposure increase of `exposure` EV: decoded to linear light,
// multiplied by 2^exposure and encoded again. Values outside 0…1 follow the curves' outer parts.
double exposedValue(double value, double exposure);

// Where the noise pattern starts in a frame.
struct GrainOffset {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
};
// A new random offset, uniform over [0, 1024)² whole pixels.
GrainOffset randomGrainOffset(RandomSource& random);
// The noise pattern's value at a point, uniform in [0, 1).
float grainNoise(std::uint32_t x, std::uint32_t y);

// Filters a frame in place. A null or empty image, neutral values or a format other than RGB32/ARGB32 leave it
// unchanged. With `rows`, each pass is shared out over its threads.
void applyVideoEffects(QImage& image, const EffectParams& params, GrainOffset offset, ParallelRows* rows = nullptr);
// As above, drawing the grain offset from the random source (only when the grain step runs).
void applyVideoEffects(QImage& image, const EffectParams& params, RandomSource& random, ParallelRows* rows = nullptr);

// The same maths done plainly, pixel by pixel in double precision with a direct Gaussian: what the fast version is
// checked against.
QImage referenceVideoEffects(const QImage& image, const EffectParams& params, GrainOffset offset);

} // namespace dp
