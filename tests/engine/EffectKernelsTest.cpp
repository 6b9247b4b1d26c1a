/*
 * Checks the fused row kernel doubleAndColourRow against running its steps one at a time. Those
 * steps are mixRows of the near and far rows, doubleRow to twice the width, then colourRow with
 * optional grain. Inputs builds random padded rows seeded by the pixel count, so both tests of a
 * case see the same levels. The cases vary width from 1 to 4099 pixels, grain opacity and level
 * range, including levels past both ends. A second test checks that the baseline kernels give the
 * same pixels, bit for bit, as the fastest ones.
 */
#include "engine/EffectKernels.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace dp::effects {
namespace {

struct DoubledRowCase {
    const char* name;
    int count;        // output pixels
    float grain;      // the grain's opacity, 0 for none
    float lowest;     // the range of the input levels
    float highest;
    std::uint32_t noiseX;
};

class DoubleAndColourRowTest : public ::testing::TestWithParam<DoubledRowCase> {};

// Six padded rows of inputs (near and far, three planes each), edges repeated as the blur's levels provide them.
struct Inputs {
    // Each plane's row holds pairs + 2 values: the random levels plus one padding value at each
    // end.
    std::array<std::vector<float>, 3> near, far;

    Inputs(int pairs, float lowest, float highest, quint32 seed)
    {
        QRandomGenerator random(seed);
        for (auto* rows : {&near, &far})
            for (std::vector<float>& row : *rows) {
                // Only indices 1 through pairs get random levels; the two ends are filled from
                // their neighbours below.
                row.resize(std::size_t(pairs) + 2);
                for (std::size_t i = 1; i + 1 < row.size(); ++i)
                    row[i] = lowest + float(random.generateDouble()) * (highest - lowest);
                row.front() = row[1];
                row.back() = row[row.size() - 2];
            }
    }
};

// Fills the slot past the row, so any write beyond count pixels changes it.
constexpr std::uint32_t untouched = 0x12345678;

// The pixels of doubleAndColourRow for a case, with one more pixel past the row.
std::vector<std::uint32_t> fusedPixels(const DoubledRowCase& c, const Inputs& inputs, const ColourSteps& steps)
{
    // count + 1 slots, the extra one keeping the marker.
    std::vector<std::uint32_t> fused(std::size_t(c.count) + 1, untouched);
    const float* const near[3] = {inputs.near[0].data(), inputs.near[1].data(), inputs.near[2].data()};
    const float* const far[3] = {inputs.far[0].data(), inputs.far[1].data(), inputs.far[2].data()};
    doubleAndColourRow(near, far, c.count, steps, fused.data());
    return fused;
}

ColourSteps grainSteps(const DoubledRowCase& c)
{
    ColourSteps steps;
    steps.grain = c.grain > 0;
    steps.grainOpacity = c.grain;
    steps.noiseX = c.noiseX;
    // noiseY is fixed, so cases differ in grain only through noiseX and the opacity.
    steps.noiseY = 77;
    return steps;
}

TEST_P(DoubleAndColourRowTest, givesThePixelsOfMixingDoublingAndColouringOneAfterTheOther)
{
    const DoubledRowCase& c = GetParam();
    // Doubling gives two pixels per input, so an odd count needs one more pair: 7 pixels → 4 pairs
    // → 8 doubled values, of which colourRow uses 7.
    const int pairs = (c.count + 1) / 2;
    const Inputs inputs(pairs, c.lowest, c.highest, quint32(c.count));
    const ColourSteps steps = grainSteps(c);

    std::array<std::vector<float>, 3> doubled;
    std::vector<float> mixed(std::size_t(pairs) + 2);
    for (std::size_t p = 0; p < 3; ++p) {
        // mixRows covers the padding too (pairs + 2 values), and doubleRow is handed the padded
        // row.
        mixRows(inputs.near[p].data(), inputs.far[p].data(), pairs + 2, mixed.data());
        doubled[p].resize(2 * std::size_t(pairs));
        doubleRow(mixed.data(), pairs, doubled[p].data());
    }
    std::vector<std::uint32_t> expected(std::size_t(c.count));
    colourRow(doubled[0].data(), doubled[1].data(), doubled[2].data(), c.count, steps, expected.data());

    const std::vector<std::uint32_t> fused = fusedPixels(c, inputs, steps);

    for (int x = 0; x < c.count; ++x)
        for (const int shift : {0, 8, 16, 24}) {
            // Each 32-bit pixel is compared as four bytes, allowing a difference of 1 in each.
            const int got = int((fused[std::size_t(x)] >> shift) & 0xFF);
            const int want = int((expected[std::size_t(x)] >> shift) & 0xFF);
            ASSERT_LE(std::abs(got - want), 1) << "pixel " << x << ", bits from " << shift;
        }
    EXPECT_EQ(fused.back(), untouched); // nothing written past the row
}

TEST_P(DoubleAndColourRowTest, givesTheSamePixelsWithTheBaselineKernels)
{
    const DoubledRowCase& c = GetParam();
    const Inputs inputs((c.count + 1) / 2, c.lowest, c.highest, quint32(c.count));
    const std::vector<std::uint32_t> fastest = fusedPixels(c, inputs, grainSteps(c));
    // The kernel choice is global, so the fastest kernels are put back before the assertion. Later
    // tests then run on them even if this one fails.
    useFixedKernels(FixedKernels::baseline);
    const std::vector<std::uint32_t> baseline = fusedPixels(c, inputs, grainSteps(c));
    useFixedKernels(FixedKernels::fastest);
    EXPECT_EQ(baseline, fastest);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DoubleAndColourRowTest,
    ::testing::Values(DoubledRowCase{"onePixel", 1, 0.055f, 0, 255, 3},
                      DoubledRowCase{"twoPixels", 2, 0.055f, 0, 255, 0},
                      DoubledRowCase{"belowOneBlock", 7, 0.055f, 0, 255, 11},
                      DoubledRowCase{"oneBlockOdd", 15, 0.22f, 0, 255, 1000},
                      DoubledRowCase{"oneBlock", 16, 0.055f, 0, 255, 5},
                      DoubledRowCase{"oneBlockAndOne", 17, 0.055f, 0, 255, 5},
                      DoubledRowCase{"oddWide", 321, 0.055f, 0, 255, 17},
                      DoubledRowCase{"wide", 1920, 0.055f, 0, 255, 900},
                      DoubledRowCase{"noGrain", 1921, 0, 0, 255, 0},
                      // Wide rows are done in several parts.
                      DoubledRowCase{"threeParts", 4099, 0.22f, 0, 255, 3},
                      DoubledRowCase{"noGrainShort", 9, 0, 0, 255, 0},
                      // Exposed levels run past both ends and are clamped.
                      DoubledRowCase{"pastTheEnds", 99, 0.055f, -20, 280, 2},
                      DoubledRowCase{"strongGrainPastTheEnds", 64, 0.22f, -20, 280, 4},
                      // The grain of levels far above the lightest stays there.
                      DoubledRowCase{"farPastTheLightEnd", 128, 0.22f, 700, 1000, 6},
                      DoubledRowCase{"darks", 45, 0.22f, 0, 4, 8},
                      DoubledRowCase{"lights", 45, 0.22f, 251, 255, 8}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace dp::effects
