/*
 * Applies blur, saturation, exposure and grain to a still image using plain double-precision
 * loops. The image is split into three colour planes with values from 0 to 1. Each plane is
 * blurred on its own. Then each pixel goes through saturation, exposure and grain in that order
 * before being rounded back to bytes. effectSteps decides which steps run, and the grain pattern
 * is placed by the given offset.
 */
#include "engine/EffectKernels.h"
#include "engine/VideoEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dp {

namespace {

// A direct Gaussian on an edge-clamped plane: the kernel reaches 4 sigma, normalised.
void gaussianBlur(std::vector<double>& plane, int width, int height, double sigma)
{
    // The kernel reaches 4 sigma, never less than one tap each side: sigma 1.5 gives radius 6 and
    // 13 taps, while sigma 0.2 still gets radius 1 and three taps.
    const int radius = std::max(1, static_cast<int>(std::ceil(4 * sigma)));
    std::vector<double> weights(std::size_t(2 * radius + 1));
    double total = 0;
    // The weights are summed as they are made and then divided by that sum, so a flat plane stays
    // flat whatever the radius.
    for (int k = -radius; k <= radius; ++k)
        total += weights[std::size_t(k + radius)] = std::exp(-double(k) * k / (2 * sigma * sigma));
    for (double& weight : weights)
        weight /= total;

    // The blur is separable: a horizontal pass writes into this buffer, then a vertical pass
    // writes back into plane. Reading from a separate buffer keeps each pass from seeing its own
    // results.
    std::vector<double> across(plane.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            // Taps past an edge repeat the edge pixel: at x = 0 with radius 2, x−2 and x−1 both
            // read column 0.
            for (int k = -radius; k <= radius; ++k)
                sum += weights[std::size_t(k + radius)]
                       * plane[std::size_t(y) * width + std::clamp(x + k, 0, width - 1)];
            across[std::size_t(y) * width + x] = sum;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += weights[std::size_t(k + radius)]
                       * across[std::size_t(std::clamp(y + k, 0, height - 1)) * width + x];
            plane[std::size_t(y) * width + x] = sum;
        }
}

double overlay(double base, double noise)
{
    return base < 0.5 ? 2 * base * noise : 1 - 2 * (1 - base) * (1 - noise);
}

} // namespace

QImage referenceVideoEffects(const QImage& source, const EffectParams& params, GrainOffset offset)
{
    const EffectSteps steps = effectSteps(params);
    // A null image, a zero-width image or one with no enabled step comes back untouched, in its
    // own format.
    if (source.isNull() || source.width() <= 0 || !steps.any())
        return source;
    // RGB32 drops alpha, so whenever any step runs the result has this format.
    QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();

    std::vector<double> planes[3];
    for (auto& plane : planes)
        plane.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const std::size_t at = std::size_t(y) * width + x;
            planes[0][at] = qRed(pixel) / 255.0;
            planes[1][at] = qGreen(pixel) / 255.0;
            planes[2][at] = qBlue(pixel) / 255.0;
        }

    if (steps.blur)
        for (auto& plane : planes)
            gaussianBlur(plane, width, height, blurSigma(params.blur, image.size()));

    const double opacity = grainOpacity(params.grain);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = std::size_t(y) * width + x;
            double r = planes[0][at], g = planes[1][at], b = planes[2][at];
            if (steps.saturation) {
                // Rec. 709 luma weights. A saturation of 0 turns the pixel grey at that luma, 1
                // leaves the colour as it is, and 2 doubles each channel's distance from the luma.
                const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
                r = luma + params.saturation * (r - luma);
                g = luma + params.saturation * (g - luma);
                b = luma + params.saturation * (b - luma);
            }
            if (steps.exposure) {
                r = exposedValue(r, params.exposure);
                g = exposedValue(g, params.exposure);
                b = exposedValue(b, params.exposure);
            }
            if (steps.grain) {
                // Unsigned addition wraps, so any offset is valid. One noise value per pixel is
                // shared by all three channels.
                const double noise = grainNoise(offset.x + std::uint32_t(x), offset.y + std::uint32_t(y));
                // A linear mix toward the overlay: opacity 0 keeps the colour and 1 takes the full
                // overlay.
                r += opacity * (overlay(r, noise) - r);
                g += opacity * (overlay(g, noise) - g);
                b += opacity * (overlay(b, noise) - b);
            }
            auto byte = [](double value) {
                // Clamped to 0–1 and rounded half up: 0.5 becomes 127.5 + 0.5, which floors to
                // 128.
                return static_cast<int>(std::floor(std::clamp(value, 0.0, 1.0) * 255 + 0.5));
            };
            image.setPixel(x, y, qRgb(byte(r), byte(g), byte(b)));
        }
    return image;
}

} // namespace dp
