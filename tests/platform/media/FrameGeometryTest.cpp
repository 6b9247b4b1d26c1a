/*
 * Checks planFrame, which, from the coded size, an orientation transform, an output size, a
 * gravity and an alignment, works out the part of the source to convert, the size to scale it to,
 * the size of the shown image and where it lies in the output. Cases cover fill, fit and stretch,
 * the chroma-grid alignment of crop edges, a missing output size and quarter-turned video, where
 * the crop and scaled size stay in coded orientation while the image size and placement are shown
 * upright. fitWithin is checked to only scale down while keeping the aspect.
 */
#include "platform/media/FrameGeometry.h"

#include <gtest/gtest.h>

namespace dp::media {
namespace {

const QTransform upright;
// A quarter turn whose translation of 90 matches a coded height of 90.
const QTransform quarterTurn(0, 1, -1, 0, 90, 0); // 160×90 coded, shown 90×160

struct PlanCase {
    const char* name;
    QSize coded;
    QTransform orientation;
    QSize output;
    VideoGravity gravity;
    // Grid the crop edges are moved outwards onto; {1, 1} leaves them as they are.
    QSize alignment;
    QRect crop;
    QSize scaled;
    QSize image;
    QRect placement;
};

class FramePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FramePlanTest, convertsOnlyWhatShowsAtTheSizeItShows)
{
    const PlanCase& c = GetParam();
    const FramePlan plan = planFrame(c.coded, c.orientation, c.output, c.gravity, c.alignment);
    EXPECT_EQ(plan.sourceCrop, c.crop);
    EXPECT_EQ(plan.scaledSize, c.scaled);
    EXPECT_EQ(plan.imageSize, c.image);
    EXPECT_EQ(plan.placement, c.placement);
}

// Fill traced for cropOnTheChromaGrid: scale max(500/1001, 250/1000) gives a visible height of
// 500.5 centred at 249.75, moved outwards to even rows 248 and 752, so height 504.
// fitPortraitOnLandscape: 1080×1920 at 0.5625 gives 607.5, rounded to 608, centred at (1920−608)/2
// = 656. quarterTurnFit: 90×160 shown at 1.125 gives 101.25, rounded to 101, placed at 39.
INSTANTIATE_TEST_SUITE_P(
    Plans, FramePlanTest,
    ::testing::Values(
        PlanCase{"sameSize", {1920, 1080}, upright, {1920, 1080}, VideoGravity::resizeAspectFill, {2, 2},
                 {0, 0, 1920, 1080}, {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
        PlanCase{"fourKDownToTheScreen", {3840, 2160}, upright, {1920, 1080}, VideoGravity::resizeAspectFill, {2, 2},
                 {0, 0, 3840, 2160}, {1920, 1080}, {1920, 1080}, {0, 0, 1920, 1080}},
        // A 16:9 video on a 16:10 screen: the sides that don't show are never converted.
        PlanCase{"fillCropsTheSides", {1920, 1080}, upright, {1920, 1200}, VideoGravity::resizeAspectFill, {2, 2},
                 {96, 0, 1728, 1080}, {1920, 1200}, {1920, 1200}, {0, 0, 1920, 1200}},
        PlanCase{"fillCropsTopAndBottom", {1000, 1000}, upright, {1000, 500}, VideoGravity::resizeAspectFill,
                 {2, 2}, {0, 250, 1000, 500}, {1000, 500}, {1000, 500}, {0, 0, 1000, 500}},
        // An odd crop edge moves outwards onto the chroma grid.
        PlanCase{"cropOnTheChromaGrid", {1001, 1000}, upright, {500, 250}, VideoGravity::resizeAspectFill, {2, 2},
                 {0, 248, 1001, 504}, {500, 250}, {500, 250}, {0, 0, 500, 250}},
        PlanCase{"fitLeavesBarsCentred", {1920, 1080}, upright, {1920, 1200}, VideoGravity::resizeAspect, {2, 2},
                 {0, 0, 1920, 1080}, {1920, 1080}, {1920, 1080}, {0, 60, 1920, 1080}},
        PlanCase{"fitPortraitOnLandscape", {1080, 1920}, upright, {1920, 1080}, VideoGravity::resizeAspect, {2, 2},
                 {0, 0, 1080, 1920}, {608, 1080}, {608, 1080}, {656, 0, 608, 1080}},
        PlanCase{"stretch", {1280, 720}, upright, {1920, 1200}, VideoGravity::resize, {2, 2}, {0, 0, 1280, 720},
                 {1920, 1200}, {1920, 1200}, {0, 0, 1920, 1200}},
        PlanCase{"noOutputSizeMeansTheVideoSize", {640, 360}, upright, {}, VideoGravity::resizeAspectFill, {2, 2},
                 {0, 0, 640, 360}, {640, 360}, {640, 360}, {0, 0, 640, 360}},
        // A portrait phone video (coded landscape, a quarter turn) filling a landscape screen: the crop is taken
        // across the coded width, the scaled size is in the coded orientation.
        PlanCase{"quarterTurnFill", {160, 90}, quarterTurn, {90, 40}, VideoGravity::resizeAspectFill, {2, 2},
                 {60, 0, 40, 90}, {40, 90}, {90, 40}, {0, 0, 90, 40}},
        PlanCase{"quarterTurnFit", {160, 90}, quarterTurn, {180, 180}, VideoGravity::resizeAspect, {1, 1},
                 {0, 0, 160, 90}, {180, 101}, {101, 180}, {39, 0, 101, 180}}),
    [](const auto& info) { return std::string(info.param.name); });

// For 320×180 coded, shown 180×320 at scale 1, only 80 of the 320 rows show, centred at 120 across
// the coded width; the returned turn keeps the rotation and drops the header's translation.
TEST(FramePlanTest, quarterTurnTranslationFollowsThePictureSize)
{
    // The header's transform was made for another size than the decoder gives: the crop still lies inside.
    const FramePlan plan = planFrame({320, 180}, quarterTurn, {180, 80}, VideoGravity::resizeAspectFill, {2, 2});
    EXPECT_EQ(plan.sourceCrop, QRect(120, 0, 80, 180));
    EXPECT_EQ(plan.turn, QTransform(0, 1, -1, 0, 0, 0));
}

TEST(FitWithinTest, scalesDownOnlyAndKeepsTheAspect)
{
    EXPECT_EQ(fitWithin({3840, 2160}, {640, 640}), QSize(640, 360));
    EXPECT_EQ(fitWithin({2160, 3840}, {640, 640}), QSize(360, 640));
    EXPECT_EQ(fitWithin({320, 240}, {640, 640}), QSize(320, 240));
    // A side that scales below one pixel still gets one.
    EXPECT_EQ(fitWithin({8000, 10}, {640, 640}), QSize(640, 1));
    // An empty bound leaves the size as it is.
    EXPECT_EQ(fitWithin({320, 240}, {}), QSize(320, 240));
}

} // namespace
} // namespace dp::media
