/*
 * Times the blurred look's last pass for a 1920x1080 frame, using the same two fixed half-width
 * rows for every output row. It runs three ways: doubleAndColourRow doing doubling, grain and
 * packing in one call; the same call with the baseline kernels; and mixRows plus doubleRow per
 * channel followed by colourRow. Each figure is the median, over 60 frames, of the thread's
 * processor time for all 1080 rows.
 */
#include "LastPass.h"

#include "ThreadClock.h"
#include "engine/EffectKernels.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

namespace {

using namespace dp::effects;

constexpr int width = 1920;
constexpr int height = 1080;
// 960 half-size samples, each doubled into two output pixels.
constexpr int pairs = width / 2;

// The near and the far row of the half-size level, three planes each, edges repeated.
struct LevelRows {
    std::array<std::vector<float>, 6> planes;

    LevelRows()
    {
        for (std::size_t p = 0; p < planes.size(); ++p) {
            // 962 samples: one extra at each end holds the repeated edge.
            planes[p].resize(pairs + 2);
            for (int i = 0; i < pairs + 2; ++i)
                planes[p][std::size_t(i)] = float((i * 37 + int(p) * 11) % 256);
        }
    }
    const float* near(int c) const { return planes[std::size_t(c)].data(); }
    const float* far(int c) const { return planes[std::size_t(c) + 3].data(); }
};

template <typename Row>
double medianMilliseconds(Row row, int frames)
{
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const double start = threadMilliseconds();
        for (int y = 0; y < height; ++y)
            row(y);
        times.push_back(threadMilliseconds() - start);
    }
    return median(std::move(times));
}

} // namespace

void printLastPass()
{
    const LevelRows level;
    std::vector<std::uint32_t> frame(std::size_t(width) * height);
    ColourSteps steps;
    steps.grain = true;
    steps.grainOpacity = 0.055f;

    const float* const near[3] = {level.near(0), level.near(1), level.near(2)};
    const float* const far[3] = {level.far(0), level.far(1), level.far(2)};
    auto fusedRow = [&](int y) {
        // Setting noiseY per row makes the grain differ from row to row.
        steps.noiseY = std::uint32_t(y);
        doubleAndColourRow(near, far, width, steps, frame.data() + std::size_t(y) * width);
    };
    const double fused = medianMilliseconds(fusedRow, 60);
    // Switches to the baseline kernels for one run, then back to the fastest ones, so the
    // three-pass run after it uses the fastest kernels.
    useFixedKernels(FixedKernels::baseline);
    const double baseline = medianMilliseconds(fusedRow, 60);
    useFixedKernels(FixedKernels::fastest);

    // These scratch rows are allocated once, outside the timed loop, so allocation is not
    // measured.
    std::vector<float> mixed(pairs + 2);
    std::vector<float> line(3 * std::size_t(width));
    const double separate = medianMilliseconds(
        [&](int y) {
            for (int c = 0; c < 3; ++c) {
                mixRows(level.near(c), level.far(c), pairs + 2, mixed.data());
                doubleRow(mixed.data(), pairs, line.data() + std::size_t(c) * width);
            }
            steps.noiseY = std::uint32_t(y);
            colourRow(line.data(), line.data() + width, line.data() + 2 * width, width, steps,
                      frame.data() + std::size_t(y) * width);
        },
        60);
    std::printf("last pass of the blurred look (doubling, grain, packing) 1920x1080, one core: %.2f ms/frame in one "
                "pass, %.2f as three\n",
                fused, separate);
    std::printf("last pass of the blurred look in one pass, processors without AVX2: %.2f ms/frame\n", baseline);
}
