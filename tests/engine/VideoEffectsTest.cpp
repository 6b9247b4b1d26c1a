/*
 * Checks the video effect pipeline, whose parameters run blur, saturation, exposure and grain.
 * Covered are the neutrality thresholds, the EffectBox holder, the steps effectSteps picks, and
 * the sigma and grain-opacity formulas. The main check is applyVideoEffects against
 * referenceVideoEffects. picture() draws repeatable frames of seven kinds, and compare() measures
 * the per-channel gap between two frames. The match cases also require bit-identical output when
 * rows are shared over ParallelRows and when the baseline kernels replace the fastest ones.
 */
#include "engine/ParallelRows.h"
#include "engine/EffectKernels.h"
#include "engine/VideoEffects.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/SeededRandom.h"

#include <QPainter>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace dp {
namespace {

// The seven kinds of test frame that picture() can draw.
enum class Content { noise, checker, gradient, edge, photo, lines, dots };

// A given seed and size always give the same image. Only the noise kind draws from the generator,
// and it takes three values per pixel in row order.
QImage picture(QSize size, Content content, quint32 seed = 5)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            QRgb pixel = 0;
            switch (content) {
            case Content::noise:
                pixel = qRgb(random.bounded(256), random.bounded(256), random.bounded(256));
                break;
            case Content::checker:
                // Cells 7 pixels wide and 5 tall, alternating near-white and near-black, give hard
                // edges in both directions.
                pixel = ((x / 7 + y / 5) % 2) ? qRgb(250, 250, 250) : qRgb(5, 5, 5);
                break;
            case Content::gradient:
                // The max(1, …) keeps the division defined when a side is 1 pixel long, as in the
                // onePixel case.
                pixel = qRgb(x * 255 / std::max(1, size.width() - 1), y * 255 / std::max(1, size.height() - 1),
                             (x + y) % 256);
                break;
            case Content::edge:
                pixel = x < size.width() / 3 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
                break;
            case Content::photo:
                // Every channel stays in range: red runs 28 to 228, green 90 to 149 and blue 40 to
                // 129.
                pixel = qRgb(128 + int(100 * std::sin(x * 0.05)), 90 + (y % 60), 40 + ((x * y) % 90));
                break;
            case Content::lines:
                pixel = x % 3 == 0 || y % 4 == 1 ? qRgb(255, 240, 0) : qRgb(0, 10, 255);
                break;
            case Content::dots: // single bright pixels on black, one by a corner, one in the middle, one on an edge
                pixel = (x == 1 && y == 1) || (x == size.width() / 2 && y == size.height() / 2)
                                || (x == size.width() - 1 && y == size.height() / 3)
                            ? qRgb(255, 255, 255)
                            : qRgb(0, 0, 0);
                break;
            }
            // Written with setPixel so that every kind goes through the same per-pixel path.
            image.setPixel(x, y, pixel);
        }
    return image;
}

struct Difference {
    int maximum = 0;
    double mean = 0;
};

// Returns the largest absolute channel difference and the mean over all 3 × width × height channel
// values. Alpha is ignored, and b is read at a's size.
Difference compare(const QImage& a, const QImage& b)
{
    Difference difference;
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                difference.maximum = std::max(difference.maximum, std::abs(d));
                total += std::abs(d);
            }
        }
    difference.mean = total / (3.0 * a.width() * a.height());
    return difference;
}

// Blur below 0.05, saturation within 0.005 of 1, and exposure and grain of 0.004 count as neutral.
// The values 0.05, 1.006, 0.994 and 0.005 each lie just outside their threshold.
TEST(EffectParamsTest, neutralTestUsesTheThresholds)
{
    EXPECT_TRUE((EffectParams{}.isNeutral()));
    EXPECT_TRUE((EffectParams{0.049, 1.004, 0.004, 0.004}.isNeutral()));
    EXPECT_TRUE((EffectParams{0.049, 0.996, 0.004, 0.004}.isNeutral()));
    EXPECT_FALSE((EffectParams{0.05, 1, 0, 0}.isNeutral()));
    EXPECT_FALSE((EffectParams{0, 1.006, 0, 0}.isNeutral()));
    EXPECT_FALSE((EffectParams{0, 0.994, 0, 0}.isNeutral()));
    EXPECT_FALSE((EffectParams{0, 1, 0.005, 0}.isNeutral()));
    EXPECT_FALSE((EffectParams{0, 1, 0, 0.005}.isNeutral()));
}

// A fresh box reads as neutral parameters, and a write is read back with all four fields.
TEST(EffectBoxTest, startsNeutralAndHandsOutWholeCopies)
{
    EffectBox box;
    EXPECT_EQ(box.read(), EffectParams{});
    box.write({6, 1.2, 0.16, 0.25});
    EXPECT_EQ(box.read(), (EffectParams{6, 1.2, 0.16, 0.25}));
}

struct StepsCase {
    EffectParams params;
    EffectSteps steps;
};

class EffectStepsTest : public ::testing::TestWithParam<StepsCase> {};

// effectSteps gives one flag per step, in the order blur, saturation, exposure, grain. An empty
// brace means all four are off.
TEST_P(EffectStepsTest, eachStepRunsOnlyOutsideItsThreshold)
{
    EXPECT_EQ(effectSteps(GetParam().params), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, EffectStepsTest,
    ::testing::Values(StepsCase{{0.049, 1.004, 0.004, 0.004}, {}},
                      StepsCase{{0.05, 1, 0, 0}, {true, false, false, false}},
                      StepsCase{{0, 1.006, 0, 0}, {false, true, false, false}},
                      StepsCase{{0, 1, 0.005, 0}, {false, false, true, false}},
                      StepsCase{{0, 1, 0, 0.005}, {false, false, false, true}},
                      // Once one step runs, the others still keep their own thresholds.
                      StepsCase{{0.049, 1.2, 0.004, 0.004}, {false, true, false, false}},
                      StepsCase{{6, 1.2, 0.16, 0.25}, {true, true, true, true}}));

// Sigma is the blur value scaled by the longer side over 1920: 6 × 3840 / 1920 = 12, and 6 × 1280
// / 1920 = 4. A portrait 1080 × 1920 frame uses its height, so it keeps 6. Grain opacity is 0.25 ×
// 0.22 = 0.055.
TEST(VideoEffectsTest, sigmaScalesWithTheLongerSide)
{
    EXPECT_DOUBLE_EQ(blurSigma(6, {3840, 2160}), 12);
    EXPECT_DOUBLE_EQ(blurSigma(6, {1280, 720}), 4);
    EXPECT_DOUBLE_EQ(blurSigma(6, {1080, 1920}), 6);
    EXPECT_DOUBLE_EQ(grainOpacity(0.25), 0.055);
}

TEST(VideoEffectsTest, neutralValuesLeaveTheFrameUntouched)
{
    const QImage original = picture({64, 36}, Content::noise);
    for (const EffectParams& params : {EffectParams{}, EffectParams{0.049, 1.004, 0.004, 0.004}}) {
        QImage frame = original;
        applyVideoEffects(frame, params, GrainOffset{3, 4});
        EXPECT_EQ(frame, original);
        // Comparing the bits pointers checks that the neutral path never detaches the shared image
        // data.
        EXPECT_EQ(frame.constBits(), original.constBits()); // not even copied
        EXPECT_EQ(referenceVideoEffects(original, params, {}), original);
    }
}

TEST(VideoEffectsTest, emptyFramesAreReturnedAsTheyAre)
{
    // Both a null image and a zero-width image come back null after the full look.
    for (QImage frame : {QImage(), QImage(0, 10, QImage::Format_RGB32)}) {
        applyVideoEffects(frame, {6, 1.2, 0.16, 0.25}, GrainOffset{});
        EXPECT_TRUE(frame.isNull());
    }
}

TEST(VideoEffectsTest, saturationFollowsItsFormula)
{
    QImage frame(8, 2, QImage::Format_RGB32);
    frame.fill(qRgb(200, 100, 50));
    applyVideoEffects(frame, {0, 0, 0, 0}, GrainOffset{});
    // Saturation 0 gives Rec. 709 luma: 0.2126 × 200 + 0.7152 × 100 + 0.0722 × 50 = 117.65, which
    // rounds to 118 in all three channels.
    const int luma = int(std::lround(0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50));
    EXPECT_EQ(frame.pixel(3, 1), qRgb(luma, luma, luma));
}

struct ExposureCase {
    double exposure;
    int grey;
    int expected; // 255 × encode(2^EV × decode(grey / 255)) with the sRGB transfer functions, clamped at 255
};

class ExposureTest : public ::testing::TestWithParam<ExposureCase> {};

TEST_P(ExposureTest, exposureScalesLinearLight)
{
    const ExposureCase& c = GetParam();
    QImage frame(19, 3, QImage::Format_RGB32);
    frame.fill(qRgb(c.grey, c.grey, c.grey));
    const QRgb expected = qRgb(c.expected, c.expected, c.expected);
    // The reference is held to the same table as the fast path. Pixel (4, 1) lies inside the first
    // block of the row.
    EXPECT_EQ(referenceVideoEffects(frame, {0, 1, c.exposure, 0}, {}).pixel(4, 1), expected);
    applyVideoEffects(frame, {0, 1, c.exposure, 0}, GrainOffset{});
    EXPECT_EQ(frame.pixel(4, 1), expected);
    EXPECT_EQ(frame.pixel(18, 2), expected); // past the last whole block of pixels too
}

// A worked example: at 0.8 EV a grey of 200 decodes to about 0.577 linear, and 2^0.8 ≈ 1.74 lifts
// it to about 1.005, so it clamps to 255.
INSTANTIATE_TEST_SUITE_P(
    Greys, ExposureTest,
    ::testing::Values(ExposureCase{0.16, 0, 0}, ExposureCase{0.16, 64, 68}, ExposureCase{0.16, 128, 135},
                      ExposureCase{0.16, 200, 210}, ExposureCase{0.16, 255, 255}, ExposureCase{0.4, 0, 0},
                      ExposureCase{0.4, 64, 74}, ExposureCase{0.4, 128, 145}, ExposureCase{0.4, 200, 226},
                      ExposureCase{0.4, 255, 255}, ExposureCase{0.8, 0, 0}, ExposureCase{0.8, 64, 84},
                      ExposureCase{0.8, 128, 165}, ExposureCase{0.8, 200, 255}, ExposureCase{0.8, 255, 255},
                      // Darks: both curves straight, the bend between the straight and the power parts.
                      ExposureCase{0.8, 4, 7}, ExposureCase{0.8, 8, 14}, ExposureCase{0.4, 10, 13}));

TEST(VideoEffectsTest, grainIsAnOverlayAtOpacityGrainTimesPointTwoTwo)
{
    // On a grey of 64 the overlay moves a value by at most opacity × 64: 0.055 × 64 ≈ 3.5 levels either way.
    QImage frame(256, 64, QImage::Format_RGB32);
    frame.fill(qRgb(64, 64, 64));
    applyVideoEffects(frame, {0, 1, 0, 0.25}, GrainOffset{});
    // Both extremes are exact: over 256 × 64 pixels the noise must reach 4 levels below and 4
    // levels above 64 once rounded, and never go further.
    int lowest = 255, highest = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb pixel = frame.pixel(x, y);
            // Grey noise means one noise value is added to all three channels of a pixel.
            ASSERT_EQ(qRed(pixel), qGreen(pixel)); // grey noise
            ASSERT_EQ(qRed(pixel), qBlue(pixel));
            lowest = std::min(lowest, qRed(pixel));
            highest = std::max(highest, qRed(pixel));
        }
    EXPECT_EQ(lowest, 60);
    EXPECT_EQ(highest, 68);
}

TEST(VideoEffectsTest, grainOffsetShiftsTheNoisePattern)
{
    QImage plain(64, 16, QImage::Format_RGB32);
    plain.fill(qRgb(120, 120, 120));
    QImage a = plain, b = plain;
    applyVideoEffects(a, {0, 1, 0, 1}, GrainOffset{0, 0});
    applyVideoEffects(b, {0, 1, 0, 1}, GrainOffset{5, 2});
    EXPECT_NE(a, b);
    // With offset (5, 2), b's pixel (0, 0) equals a's pixel (5, 2), so the grain is looked up at
    // position plus offset. The compared area is 64 − 5 by 16 − 2.
    EXPECT_EQ(a.copy(5, 2, 59, 14), b.copy(0, 0, 59, 14));
}

TEST(VideoEffectsTest, everyFrameDrawsANewGrainOffset)
{
    SeededRandom random(9);
    const QImage plain = picture({64, 32}, Content::photo);
    QImage first = plain, second = plain;
    // The overload that takes a random source draws a fresh offset on every call, so two frames
    // with the same parameters differ.
    applyVideoEffects(first, {0, 1, 0, 0.5}, random);
    applyVideoEffects(second, {0, 1, 0, 0.5}, random);
    EXPECT_NE(first, second);

    // Without grain no offset is drawn at all.
    SeededRandom untouched(9), reference(9);
    QImage saturated = plain;
    applyVideoEffects(saturated, {0, 1.5, 0, 0}, untouched);
    // The saturation-only call draws nothing from its source, so both generators still produce the
    // same next value.
    EXPECT_EQ(untouched.below(1u << 30), reference.below(1u << 30));
}

struct MatchCase {
    const char* name;
    QSize size;
    Content content;
    EffectParams params;
    // A case also has to keep its mean difference at 0.35 levels or less.
    int maximum; // the largest difference allowed from the reference, in 8-bit levels
};

class VideoEffectsMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(VideoEffectsMatchTest, fastVersionMatchesTheReference)
{
    const MatchCase& c = GetParam();
    const QImage source = picture(c.size, c.content);
    // A non-zero offset, so the grain lookup with an offset is compared too.
    const GrainOffset offset{17, 1000};
    QImage fast = source;
    applyVideoEffects(fast, c.params, offset);
    const QImage expected = referenceVideoEffects(source, c.params, offset);
    const Difference difference = compare(fast, expected);
    EXPECT_LE(difference.maximum, c.maximum);
    EXPECT_LE(difference.mean, 0.35);

    // Shared out over threads, the result is the same to the bit.
    ParallelRows rows(3);
    QImage parallel = source;
    applyVideoEffects(parallel, c.params, offset, &rows);
    EXPECT_EQ(parallel, fast);

    // The baseline blur of processors without AVX2 makes the same sums.
    effects::useFixedKernels(effects::FixedKernels::baseline);
    QImage baseline = source;
    applyVideoEffects(baseline, c.params, offset);
    effects::useFixedKernels(effects::FixedKernels::fastest);
    EXPECT_EQ(baseline, fast);
}

// By the sigma formula, oneLevelDown gives 24 × 320 / 1920 = 4, twoLevelsDown gives 40 × 480 /
// 1920 = 10, portrait gives 30 × 320 / 1920 = 5, and sigmaThreeNarrow uses its 90-pixel height: 64
// × 90 / 1920 = 3. The cases named by levels allow 2 levels of difference, and the rest allow 1.
INSTANTIATE_TEST_SUITE_P(
    Looks, VideoEffectsMatchTest,
    ::testing::Values(
        MatchCase{"colourOnly", {67, 31}, Content::noise, {0, 1.3, 0.4, 0.3}, 1},
        MatchCase{"colourOnlyBrightest", {67, 31}, Content::noise, {0, 1.6, 0.8, 0.3}, 1},
        MatchCase{"exposureOnly", {67, 31}, Content::gradient, {0, 1, 0.8, 0}, 1},
        MatchCase{"fullLookDirectBlur", {160, 90}, Content::photo, {6, 1.2, 0.16, 0.25}, 1},
        MatchCase{"tinyBlur", {40, 30}, Content::checker, {0.05, 1, 0, 0}, 1},
        MatchCase{"smallSigmaHardEdges", {97, 61}, Content::checker, {12, 1, 0, 0}, 1},
        // Full-size blurs of sigma 1, 2, 3 and just under 4 (a width of 200 makes sigma = blur / 9.6).
        MatchCase{"sigmaOneDots", {200, 112}, Content::dots, {9.6, 1, 0, 0}, 1},
        MatchCase{"sigmaOneLines", {200, 112}, Content::lines, {9.6, 1, 0, 0}, 1},
        MatchCase{"sigmaTwoNoise", {200, 112}, Content::noise, {19.2, 1, 0, 0}, 1},
        MatchCase{"sigmaThreeDots", {200, 112}, Content::dots, {28.8, 1, 0, 0}, 1},
        MatchCase{"sigmaThreeEdge", {200, 112}, Content::edge, {28.8, 1, 0, 0}, 1},
        MatchCase{"sigmaThreeFullLook", {200, 112}, Content::photo, {28.8, 1.2, 0.16, 0.25}, 1},
        MatchCase{"sigmaThreeBrightestLook", {200, 112}, Content::gradient, {28.8, 1.5, 0.8, 0.25}, 1},
        MatchCase{"sigmaNearFourLines", {201, 113}, Content::lines, {37.4, 1, 0, 0}, 1},
        MatchCase{"sigmaThreeNarrow", {13, 90}, Content::dots, {64, 1, 0, 0}, 1},
        MatchCase{"oneLevelDown", {320, 180}, Content::edge, {24, 1, 0, 0}, 2},
        MatchCase{"oneLevelDownOddSize", {321, 181}, Content::checker, {24, 1, 0, 0}, 2},
        MatchCase{"fullLookOneLevel", {320, 180}, Content::photo, {30, 1.2, 0.16, 0.25}, 2},
        MatchCase{"brightestLookOneLevel", {320, 180}, Content::photo, {30, 1.5, 0.8, 0.25}, 2},
        MatchCase{"twoLevelsDown", {480, 270}, Content::edge, {40, 1, 0, 0}, 2},
        MatchCase{"twoLevelsNoise", {480, 270}, Content::noise, {40, 0.8, 0.3, 0.1}, 2},
        MatchCase{"portrait", {90, 320}, Content::gradient, {30, 1, 0, 0}, 2},
        MatchCase{"onePixel", {1, 1}, Content::noise, {6, 1.2, 0.16, 0.25}, 1},
        MatchCase{"thinStrip", {300, 2}, Content::edge, {40, 1, 0, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame of the wallpaper's usual blur, sigma 6 as on a 1920 × 1080 frame, looks as the full-size Gaussian does.
TEST(VideoEffectsTest, blurredPictureLooksAsTheFullSizeGaussianDoes)
{
    for (const Content content : {Content::photo, Content::edge, Content::lines, Content::noise}) {
        const QImage source = picture({960, 540}, content);
        // A blur of 12 on a 960-pixel-wide frame gives sigma 12 × 960 / 1920 = 6. Only the mean
        // difference is held here, not the largest one.
        const EffectParams blur{12, 1, 0, 0};
        QImage fast = source;
        applyVideoEffects(fast, blur, GrainOffset{});
        EXPECT_LT(compare(fast, referenceVideoEffects(source, blur, {})).mean, 2.0) << int(content);
    }
}

TEST(VideoEffectsTest, otherImageFormatsAreFilteredAsRgb)
{
    const QImage source = picture({33, 17}, Content::photo);
    // picture() makes opaque pixels, so the premultiplied copy holds the same colour values. It
    // must come out the same as the RGB32 frame once converted back.
    QImage premultiplied = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    applyVideoEffects(premultiplied, {0, 1.5, 0, 0}, GrainOffset{});
    QImage plain = source;
    applyVideoEffects(plain, {0, 1.5, 0, 0}, GrainOffset{});
    EXPECT_EQ(premultiplied.convertToFormat(QImage::Format_RGB32), plain);
}

} // namespace
} // namespace dp
