#include "engine/VideoEffects.h"

#include "engine/EffectKernels.h"
#include "engine/ParallelRows.h"
#include "platform/foundation/RandomSource.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <mutex>
#include <numbers>
#include <utility>

namespace dp {

using effects::Planes;

namespace {

// The blur is computed on a smaller copy of the picture when sigma is large: the picture is averaged down by
// 2^k (a box of 2^k pixels), blurred there with the sigma that is left, and brought back up by k steps of 2×
// linear interpolation. The box and the interpolation add variances of (f² − 1)/12 and (f² − 1)/4 (f = 2^k),
// which the smaller blur leaves out, so that the whole blur keeps the requested sigma; like the full-size blur, it
// works in fixed point. Sigma stays at least
// kMinimumLevelSigma pixels where it is applied, which keeps the interpolation within about a level of 8 bits
// of a direct Gaussian.
//
// The smaller copies carry a margin of the picture's repeated edges (kLevelMargin pixels at the smallest level,
// twice as many at each larger one), so that near the edges the result is that of the edge-clamped picture and
// not of averages of edge pixels.
constexpr double kMinimumLevelSigma = 2.0;
constexpr int kLevelMargin = 2;

int blurLevels(double sigma, QSize size)
{
    int levels = 0;
    while (sigma / double(1 << (levels + 1)) >= kMinimumLevelSigma && (size.width() >> (levels + 1)) >= 4
           && (size.height() >> (levels + 1)) >= 4)
        ++levels;
    return levels;
}

double levelSigma(double sigma, int levels)
{
    const double f = double(1 << levels);
    return std::sqrt(std::max(sigma * sigma - (f * f - 1) / 3, 0.01)) / f;
}

struct StripBuffers {
    std::vector<std::uint16_t> ring;
    std::vector<float> line;
    std::vector<std::uint16_t> padded;
    std::vector<int> stored;
    std::vector<const std::uint16_t*> window;
};

// Finished rows that another band of threads may still have to read from the picture, written into it once
// every band is done.
class HeldRows {
public:
    void clear() { used_ = 0; }

    std::uint32_t* hold(int y, int width)
    {
        const std::lock_guard lock(mutex_);
        if (used_ == rows_.size())
            rows_.emplace_back();
        auto& [row, pixels] = rows_[used_++];
        row = y;
        pixels.resize(std::size_t(width));
        return pixels.data();
    }

    template <typename Rows>
    void writeInto(const Rows& image) const
    {
        for (std::size_t i = 0; i < used_; ++i)
            std::copy(rows_[i].second.begin(), rows_[i].second.end(), image(rows_[i].first));
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<int, std::vector<std::uint32_t>>> rows_;
    std::size_t used_ = 0;
};

// The work buffers of one thread, kept between frames so that a playing video allocates nothing.
struct Scratch {
    std::vector<Planes> levels;
    effects::FixedPlanes temporary;
    StripBuffers strip;
    HeldRows held;
};

Scratch& scratch()
{
    thread_local Scratch buffers;
    return buffers;
}

// The rows of an image that is written by several threads at once: detached once, then addressed directly.
class PixelRows {
public:
    explicit PixelRows(QImage& image) : base_(image.bits()), stride_(image.bytesPerLine()) {}
    std::uint32_t* operator()(int y) const { return reinterpret_cast<std::uint32_t*>(base_ + stride_ * y); }

private:
    uchar* base_;
    qsizetype stride_;
};

using ChannelRows = std::array<const float*, 3>;
using RowGetter = std::function<ChannelRows(int y)>;

// One row of the first smaller level: source rows 2(y − margin) and the next, averaged in 2×2 blocks, with
// `margin` pixels of repeated edges on both sides.
void halveImageRow(const QImage& image, int margin, int y, int outputs, float* const out[3])
{
    auto row = [&](int sourceY) {
        return reinterpret_cast<const std::uint32_t*>(image.constScanLine(std::clamp(sourceY, 0, image.height() - 1)));
    };
    effects::halvePixelRows(row(2 * (y - margin)), row(2 * (y - margin) + 1), image.width(), margin, outputs, out[0],
                            out[1], out[2]);
}

void halvePlaneRow(const Planes& in, int y, float* const out[3])
{
    for (int c = 0; c < 3; ++c)
        effects::halveRow(in.row(c, 2 * y), in.row(c, std::min(2 * y + 1, in.height - 1)), in.width, out[c]);
}

void halvePlanes(const Planes& in, Planes& out, ParallelRows* rows)
{
    out.resize((in.width + 1) / 2, (in.height + 1) / 2);
    forRows(rows, out.height, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            float* const targets[3] = {out.row(0, y), out.row(1, y), out.row(2, y)};
            halvePlaneRow(in, y, targets);
        }
    });
}

struct Kernel {
    explicit Kernel(double sigma)
        : radius(std::max(1, static_cast<int>(std::ceil(3 * sigma)))),
          fixedWeights(effects::fixedWeights(effects::gaussianWeights(sigma, radius)))
    {
    }
    int radius;
    std::vector<std::uint16_t> fixedWeights;
};

// Blurs one row across, its edges repeated, into fixed point; `padded` is per thread.
void blurAcross(const float* row, int count, const Kernel& kernel, std::vector<std::uint16_t>& padded,
                std::uint16_t* out)
{
    const int radius = kernel.radius;
    padded.resize(std::size_t(count) + 2 * std::size_t(radius));
    std::uint16_t* centre = padded.data() + radius;
    effects::toFixedRow(row, count, centre);
    std::fill_n(padded.data(), radius, centre[0]);
    std::fill_n(centre + count, radius, centre[count - 1]);
    effects::blurFixedRow(padded.data(), count, kernel.fixedWeights.data(), radius, out);
}

// Rows y and y + 1 of one plane blurred down the columns into `first` and `second`, from the rows blurred across
// that `across(row)` gives, the top and bottom rows repeated; `window` is per blur.
template <typename AcrossRows>
void blurRowPairDown(const AcrossRows& across, int y, int height, int width, const Kernel& kernel,
                     std::vector<const std::uint16_t*>& window, float* first, float* second)
{
    window.resize(2 * std::size_t(kernel.radius) + 2);
    for (int k = -kernel.radius; k <= kernel.radius + 1; ++k)
        window[std::size_t(k + kernel.radius)] = across(std::clamp(y + k, 0, height - 1));
    effects::blurFixedColumns(window.data(), width, kernel.fixedWeights.data(), kernel.radius, first, second);
}

// The rows of a plane blurred down the columns, made two at a time when first asked for; a band of rows keeps
// the last few, since neighbouring output rows ask for the same ones. The saturation and the exposure are applied
// to them here, on the smallest level, rather than to every pixel of the picture: the saturation is linear and so
// is the exposure above the darkest levels, so they give the same values before the interpolation back up as
// after it.
class ColumnBlur {
public:
    ColumnBlur(const effects::FixedPlanes& across, const Kernel& kernel, const effects::ColourSteps& adjust)
        : across_(across), kernel_(kernel), adjust_(adjust)
    {
    }

    ChannelRows row(int y)
    {
        y = std::clamp(y, 0, across_.height - 1);
        for (Slot& slot : slots_)
            if (slot.y == y)
                return slot.rows();
        Slot& first = take(y);
        Slot& second = take(y + 1 < across_.height ? y + 1 : -1);
        for (int c = 0; c < 3; ++c)
            blurRowPairDown([&](int row) { return across_.row(c, row); }, y, across_.height, across_.width, kernel_,
                            window_, first.channel(c), second.channel(c));
        for (Slot* slot : {&first, &second})
            if (adjust_.saturation || adjust_.exposes)
                effects::adjustRow(slot->channel(0), slot->channel(1), slot->channel(2), across_.width, adjust_);
        return first.rows();
    }

private:
    struct Slot {
        int y = -1;
        int stride = 0;
        std::vector<float> data;
        float* channel(int c) { return data.data() + std::size_t(c) * stride; }
        ChannelRows rows() const
        {
            return {data.data(), data.data() + stride, data.data() + 2 * std::size_t(stride)};
        }
    };

    // The next slot, for row y (−1: a row past the end, made along with the last but never asked for).
    Slot& take(int y)
    {
        Slot& slot = slots_[next_];
        next_ = (next_ + 1) % slots_.size();
        slot.y = y;
        slot.stride = across_.stride;
        slot.data.resize(std::size_t(slot.stride) * 3);
        return slot;
    }

    const effects::FixedPlanes& across_;
    const Kernel& kernel_;
    const effects::ColourSteps& adjust_;
    std::array<Slot, 6> slots_;
    std::size_t next_ = 0;
    std::vector<const std::uint16_t*> window_;
};

// The full-size blur in one pass down the picture: each source row is blurred across once, into a ring of the
// last 2 × radius + 2 of them, which stays in the cache while the rows below are blurred down the columns from it,
// two at a time.
// Both passes work in fixed point, which takes half the memory traffic and twice the values per instruction.
class StripBlur {
public:
    StripBlur(const PixelRows& pixels, int width, int height, const Kernel& kernel, StripBuffers& buffers)
        : pixels_(pixels), width_(width), height_(height), kernel_(kernel), size_(2 * kernel.radius + 2),
          stride_(std::size_t(width + 7) / 8 * 8), buffers_(buffers)
    {
        buffers_.ring.resize(std::size_t(size_) * 3 * stride_);
        buffers_.line.resize(6 * stride_);
        buffers_.padded.resize(3 * std::size_t(width + 2 * kernel.radius));
        buffers_.stored.assign(std::size_t(size_), -1);
    }

    // Rows y and y + 1 are made together; asking for y + 1 next returns the second.
    ChannelRows row(int y)
    {
        float* line = buffers_.line.data();
        if (y == made_) {
            made_ = -1;
            return {line + 3 * stride_, line + 4 * stride_, line + 5 * stride_};
        }
        for (int c = 0; c < 3; ++c)
            blurRowPairDown([&](int row) { return across(row, c); }, y, height_, width_, kernel_, buffers_.window,
                            line + std::size_t(c) * stride_, line + std::size_t(c + 3) * stride_);
        made_ = y + 1;
        return {line, line + stride_, line + 2 * stride_};
    }

private:
    // Rows y − radius … y + 1 + radius fall in different slots, so a slot is only reused once its row is done with.
    const std::uint16_t* across(int y, int channel)
    {
        const std::size_t slot = std::size_t(y % size_);
        std::uint16_t* rows = buffers_.ring.data() + slot * 3 * stride_;
        if (buffers_.stored[slot] != y) {
            buffers_.stored[slot] = y;
            // Unpacked straight into the middle of the padded rows that the blur across reads.
            const int radius = kernel_.radius;
            const std::size_t padded = std::size_t(width_ + 2 * radius);
            std::uint16_t* const planes[3] = {buffers_.padded.data() + radius,
                                              buffers_.padded.data() + padded + radius,
                                              buffers_.padded.data() + 2 * padded + radius};
            effects::unpackFixedRow(pixels_(y), width_, planes[0], planes[1], planes[2]);
            for (int c = 0; c < 3; ++c) {
                std::fill_n(planes[c] - radius, radius, planes[c][0]);
                std::fill_n(planes[c] + width_, radius, planes[c][width_ - 1]);
                effects::blurFixedRow(planes[c] - radius, width_, kernel_.fixedWeights.data(), radius,
                                      rows + std::size_t(c) * stride_);
            }
        }
        return rows + std::size_t(channel) * stride_;
    }

    const PixelRows& pixels_;
    int width_;
    int height_;
    const Kernel& kernel_;
    int size_;
    std::size_t stride_;
    StripBuffers& buffers_;
    int made_ = -1;
};

// One row brought to twice its size from the rows of the level below (`count` values each): `width` outputs
// from output column `first` (even) on, written straight into `out`, which has room for one more. `work` is per
// thread.
void doubledRow(const RowGetter& level, int count, int y, int first, int width, std::vector<float>& work,
                float* const out[3])
{
    const ChannelRows near = level(y / 2);
    const ChannelRows far = level(y % 2 == 0 ? y / 2 - 1 : y / 2 + 1);
    // Output 2i and 2i + 1 come from inputs i − 1, i and i + 1, so these are the inputs needed, edges repeated.
    const int begin = first / 2;
    const int pairs = (width + 1) / 2;
    const int low = std::max(begin - 1, 0);
    const int high = std::min(begin + pairs, count - 1);
    work.resize(std::size_t(pairs) + 2);
    float* padded = work.data();
    const int offset = low - (begin - 1); // 1 when the input before the first is past the edge
    for (int c = 0; c < 3; ++c) {
        effects::mixRows(near[std::size_t(c)] + low, far[std::size_t(c)] + low, high - low + 1, padded + offset);
        std::fill_n(padded, offset, padded[offset]);
        std::fill(padded + offset + (high - low + 1), padded + pairs + 2, padded[offset + high - low]);
        effects::doubleRow(padded, pairs, out[c]);
    }
}

// One row of the picture from the first level, as doubledRow makes it, with the rest of `steps` applied and packed
// into `out`. The level's margin holds the inputs just before output column `first` and just after the last, so its
// rows are read where they are.
void doubledPixelRow(const RowGetter& level, int y, int first, int width, const effects::ColourSteps& steps,
                     std::uint32_t* out)
{
    const ChannelRows near = level(y / 2);
    const ChannelRows far = level(y % 2 == 0 ? y / 2 - 1 : y / 2 + 1);
    const int before = first / 2 - 1;
    const float* const nearInputs[3] = {near[0] + before, near[1] + before, near[2] + before};
    const float* const farInputs[3] = {far[0] + before, far[1] + before, far[2] + before};
    effects::doubleAndColourRow(nearInputs, farInputs, width, steps, out);
}

RowGetter storedRows(const Planes& planes)
{
    return [&planes](int y) {
        y = std::clamp(y, 0, planes.height - 1);
        return ChannelRows{planes.row(0, y), planes.row(1, y), planes.row(2, y)};
    };
}

effects::ExposureCurve exposureCurve(double exposure)
{
    const double gain = std::exp2(exposure);
    const double bendEnd = 0.04045 * 255; // where the decoding's straight part ends
    const double bendStart = bendEnd / gain;
    effects::ExposureCurve curve;
    curve.gain = static_cast<float>(gain);
    curve.bendStart = static_cast<float>(bendStart);
    curve.bendEnd = static_cast<float>(bendEnd);
    const double scale = std::pow(gain, 1 / 2.4);
    curve.scale = static_cast<float>(scale);
    curve.lift = static_cast<float>(0.055 * 255 * (scale - 1));

    // The cubic through the curve at the four Chebyshev points of the bend, in powers of x = c − centre: Newton's
    // divided differences, multiplied out.
    const double centre = (bendStart + bendEnd) / 2;
    const double half = (bendEnd - bendStart) / 2;
    std::array<double, 4> x{}, y{};
    for (int i = 0; i < 4; ++i) {
        x[std::size_t(i)] = half * std::cos((2 * i + 1) * std::numbers::pi / 8);
        y[std::size_t(i)] = 255 * exposedValue((centre + x[std::size_t(i)]) / 255, exposure);
    }
    for (int order = 1; order < 4; ++order)
        for (int i = 3; i >= order; --i)
            y[std::size_t(i)] = (y[std::size_t(i)] - y[std::size_t(i - 1)])
                                / (x[std::size_t(i)] - x[std::size_t(i - order)]);
    std::array<double, 4> powers{y[3], 0, 0, 0};
    for (int k = 2; k >= 0; --k) {
        for (int i = 3; i >= 1; --i)
            powers[std::size_t(i)] = powers[std::size_t(i - 1)] - x[std::size_t(k)] * powers[std::size_t(i)];
        powers[0] = y[std::size_t(k)] - x[std::size_t(k)] * powers[0];
    }
    curve.bendCentre = static_cast<float>(centre);
    for (int i = 0; i < 4; ++i)
        curve.bend[i] = static_cast<float>(powers[std::size_t(i)]);
    return curve;
}

effects::ColourSteps colourSteps(const EffectSteps& steps, const EffectParams& params)
{
    effects::ColourSteps colour;
    colour.saturation = steps.saturation;
    colour.exposes = steps.exposure;
    colour.grain = steps.grain;
    const double saturation = steps.saturation ? params.saturation : 1.0;
    colour.lumaWeight = static_cast<float>(1 - saturation);
    colour.colourWeight = static_cast<float>(saturation);
    if (steps.exposure)
        colour.exposure = exposureCurve(params.exposure);
    colour.grainOpacity = static_cast<float>(grainOpacity(params.grain));
    return colour;
}

// The steps of one output row: the noise coordinates of its first pixel set.
effects::ColourSteps rowSteps(const effects::ColourSteps& colour, GrainOffset offset, int y)
{
    effects::ColourSteps steps = colour;
    steps.noiseX = offset.x;
    steps.noiseY = offset.y + std::uint32_t(y);
    return steps;
}

void blurAndColour(QImage& image, double sigma, const effects::ColourSteps& colour, GrainOffset offset,
                   ParallelRows* rows)
{
    const int width = image.width();
    const int height = image.height();
    Scratch& buffers = scratch();
    const int levels = blurLevels(sigma, image.size());
    const PixelRows pixelRow(image);
    const Kernel kernel(levelSigma(sigma, levels));
    if (levels == 0) {
        // The picture is both read and written here: a band's first and last rows are what its neighbours read
        // (one more than the radius, since a band may end on the first of two rows made together).
        buffers.held.clear();
        const int reach = kernel.radius + 1;
        forRows(rows, height, [&](int begin, int end) {
            StripBlur blurred(pixelRow, width, height, kernel, scratch().strip);
            for (int y = begin; y < end; ++y) {
                const bool read = (begin > 0 && y < begin + reach) || (end < height && y >= end - reach);
                const ChannelRows line = blurred.row(y);
                effects::colourRow(line[0], line[1], line[2], width, rowSteps(colour, offset, y),
                                   read ? buffers.held.hold(y, width) : pixelRow(y));
            }
        });
        buffers.held.writeInto(pixelRow);
        return;
    }

    // The column blur applies only the saturation and the exposure of `colour`, the last pass only its grain.

    // The levels between the picture and the smallest one, unblurred; the smallest one blurred across.
    const int margin = kLevelMargin << levels; // in full-size pixels
    buffers.levels.resize(std::size_t(levels) + 1);
    if (levels >= 2) {
        buffers.levels[1].resize((width + 1) / 2 + margin, (height + 1) / 2 + margin);
        forRows(rows, buffers.levels[1].height, [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                Planes& level = buffers.levels[1];
                float* const targets[3] = {level.row(0, y), level.row(1, y), level.row(2, y)};
                halveImageRow(image, margin / 2, y, level.width, targets);
            }
        });
        for (int level = 2; level < levels; ++level)
            halvePlanes(buffers.levels[std::size_t(level - 1)], buffers.levels[std::size_t(level)], rows);
    }
    effects::FixedPlanes& across = buffers.temporary;
    if (levels == 1)
        across.resize((width + 1) / 2 + margin, (height + 1) / 2 + margin);
    else
        across.resize((buffers.levels[std::size_t(levels - 1)].width + 1) / 2,
                      (buffers.levels[std::size_t(levels - 1)].height + 1) / 2);
    forRows(rows, across.height, [&](int begin, int end) {
        std::vector<float> line(std::size_t(across.stride) * 3);
        std::vector<std::uint16_t> padded;
        float* const unblurred[3] = {line.data(), line.data() + across.stride, line.data() + 2 * across.stride};
        for (int y = begin; y < end; ++y) {
            if (levels == 1)
                halveImageRow(image, margin / 2, y, across.width, unblurred);
            else
                halvePlaneRow(buffers.levels[std::size_t(levels - 1)], y, unblurred);
            for (int c = 0; c < 3; ++c)
                blurAcross(unblurred[c], across.width, kernel, padded, across.row(c, y));
        }
    });

    // Back up level by level: the smallest level's rows come blurred down the columns as they are needed.
    auto doubleInto = [&](int level, int belowWidth, const std::function<RowGetter(ColumnBlur&)>& source) {
        Planes& target = buffers.levels[std::size_t(level)];
        forRows(rows, target.height, [&](int begin, int end) {
            ColumnBlur blurred(across, kernel, colour);
            const RowGetter rowsBelow = source(blurred);
            std::vector<float> work;
            for (int y = begin; y < end; ++y) {
                float* const targets[3] = {target.row(0, y), target.row(1, y), target.row(2, y)};
                doubledRow(rowsBelow, belowWidth, y, 0, target.width, work, targets);
            }
        });
    };
    auto blurredRows = [](ColumnBlur& blurred) -> RowGetter { return [&blurred](int y) { return blurred.row(y); }; };
    for (int level = levels - 1; level >= 1; --level) {
        if (level == levels - 1)
            doubleInto(level, across.width, blurredRows);
        else
            doubleInto(level, buffers.levels[std::size_t(level + 1)].width,
                       [&, level](ColumnBlur&) { return storedRows(buffers.levels[std::size_t(level + 1)]); });
    }
    forRows(rows, height, [&](int begin, int end) {
        ColumnBlur blurred(across, kernel, colour);
        const RowGetter rowsBelow = levels == 1 ? blurredRows(blurred) : storedRows(buffers.levels[1]);
        for (int y = begin; y < end; ++y) {
            doubledPixelRow(rowsBelow, y + margin, margin, width, rowSteps(colour, offset, y), pixelRow(y));
        }
    });
}

} // namespace

EffectSteps effectSteps(const EffectParams& params)
{
    if (params.isNeutral())
        return {};
    return {params.blur >= 0.05, std::abs(params.saturation - 1) >= 0.005, params.exposure >= 0.005,
            params.grain >= 0.005};
}

double blurSigma(double blur, QSize frameSize)
{
    return blur * std::max(frameSize.width(), frameSize.height()) / 1920.0;
}

double grainOpacity(double grain)
{
    return grain * 0.22;
}

double exposedValue(double value, double exposure)
{
    const double linear = value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    const double exposed = linear * std::exp2(exposure);
    return exposed <= 0.0031308 ? exposed * 12.92 : 1.055 * std::pow(exposed, 1 / 2.4) - 0.055;
}

GrainOffset randomGrainOffset(RandomSource& random)
{
    const auto x = static_cast<std::uint32_t>(random.below(1024));
    const auto y = static_cast<std::uint32_t>(random.below(1024));
    return {x, y};
}

float grainNoise(std::uint32_t x, std::uint32_t y)
{
    return effects::noiseValue(x, y);
}

void applyVideoEffects(QImage& image, const EffectParams& params, GrainOffset offset, ParallelRows* rows)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return;
    const EffectSteps steps = effectSteps(params);
    if (!steps.any())
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);

    const effects::ColourSteps colour = colourSteps(steps, params);
    const PixelRows pixelRow(image);
    if (steps.blur) {
        blurAndColour(image, blurSigma(params.blur, image.size()), colour, offset, rows);
        return;
    }
    forRows(rows, image.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            std::uint32_t* row = pixelRow(y);
            effects::colourRow(row, image.width(), rowSteps(colour, offset, y), row);
        }
    });
}

void applyVideoEffects(QImage& image, const EffectParams& params, RandomSource& random, ParallelRows* rows)
{
    const GrainOffset offset = effectSteps(params).grain ? randomGrainOffset(random) : GrainOffset{};
    applyVideoEffects(image, params, offset, rows);
}

} // namespace dp
