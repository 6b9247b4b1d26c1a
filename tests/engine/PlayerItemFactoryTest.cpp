/*
 * Checks how makePlayerItem builds a player item from an asset, an effect box, an effects flag and
 * a frame-rate cap, and how the per-frame effects handler reads the box. throttledFrameRate rounds
 * the cap and applies it only when the video's nominal rate exceeds it by more than half a frame,
 * with 0 meaning no throttle. makePlayerItem attaches a video composition only when effects are on
 * or a throttle applies, carrying the throttle as a frame duration of one over the rate, and gives
 * a plain item when tracks fail to load, there is no video track, the rate is unknown or the
 * composition cannot be made.
 */
#include "engine/PlayerItemFactory.h"
#include "engine/VideoEffects.h"
#include "platform/foundation/RandomSource.h"
#include "platform/foundation/SeededRandom.h"
#include "platform/media/FakeMedia.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

using media::FakeAsset;
using media::MediaTime;
using media::Result;
using media::VideoTrackInfo;

// One 1920×1080 track with an identity transform at the given rate; a rate of 0 reads as unknown.
std::shared_ptr<FakeAsset> assetAt(double frameRate)
{
    auto asset = std::make_shared<FakeAsset>(QStringLiteral("/videos/clip.mov"));
    asset->tracks = std::vector<VideoTrackInfo>{{QSizeF(1920, 1080), QTransform(), frameRate}};
    return asset;
}

struct RateCase {
    double cap;
    double nominal;
    int framesPerSecond;
};

class ThrottleTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(ThrottleTest, capThrottlesOnlyWhenTheVideoIsMoreThanHalfAFrameFaster)
{
    EXPECT_EQ(throttledFrameRate(GetParam().cap, GetParam().nominal), GetParam().framesPerSecond);
}

// Examples: cap 30 on 60 gives 30; 30.4 is within half a frame of 30 and gives 0 while 30.6 gives
// 30; 29.5 rounds to 30 and 24.4 to 24; caps of zero or below mean no throttle, and a cap of 1e12
// also yields 0.
INSTANTIATE_TEST_SUITE_P(Rates, ThrottleTest,
                         ::testing::Values(RateCase{30, 60, 30}, RateCase{60, 60, 0}, RateCase{30, 30.4, 0},
                                           RateCase{30, 30.6, 30}, RateCase{30, 29.97, 0}, RateCase{29.5, 60, 30},
                                           RateCase{24.4, 60, 24}, RateCase{15, 24, 15}, RateCase{0, 60, 0},
                                           RateCase{-5, 60, 0},
                                           // A cap that rounds to no frames at all would make a duration of 1/0.
                                           RateCase{0.3, 60, 0}, RateCase{0.5, 60, 1}, RateCase{1e12, 1e13, 0}));

TEST(MakePlayerItemTest, effectsCompositionCarriesTheCapAsItsFrameDuration)
{
    // A 60 fps video capped at 30 gets a frame duration of 1/30 second alongside the effects
    // filter.
    auto item = makePlayerItem(assetAt(60), std::make_shared<EffectBox>(), true, 30);
    auto composition = item->videoComposition();
    ASSERT_NE(composition, nullptr);
    EXPECT_TRUE(composition->filtersFrames());
    ASSERT_TRUE(composition->frameDuration.has_value());
    EXPECT_EQ(composition->frameDuration->value, 1);
    EXPECT_EQ(composition->frameDuration->timescale, 30);
}

TEST(MakePlayerItemTest, capRoundsHalvesAwayFromZero)
{
    // 29.5 rounds away from zero to 30; with effects off the composition exists only to carry the
    // frame duration.
    auto composition = makePlayerItem(assetAt(60), std::make_shared<EffectBox>(), false, 29.5)->videoComposition();
    ASSERT_NE(composition, nullptr);
    EXPECT_FALSE(composition->filtersFrames());
    EXPECT_EQ(composition->frameDuration->timescale, 30);
}

TEST(MakePlayerItemTest, videoWithinHalfAFrameOfTheCapIsNotThrottled)
{
    // Within half a frame there is no throttle, so without effects there is no composition, and
    // with effects the composition filters frames but sets no frame duration.
    EXPECT_EQ(makePlayerItem(assetAt(30.4), std::make_shared<EffectBox>(), false, 30)->videoComposition(), nullptr);
    auto filtered = makePlayerItem(assetAt(30.4), std::make_shared<EffectBox>(), true, 30)->videoComposition();
    ASSERT_NE(filtered, nullptr);
    EXPECT_FALSE(filtered->frameDuration.has_value());
}

TEST(MakePlayerItemTest, noCapAndNoEffectsGivesAPlainItem)
{
    auto asset = assetAt(60);
    auto item = makePlayerItem(asset, std::make_shared<EffectBox>(), false, 0);
    EXPECT_EQ(item->asset(), asset);
    EXPECT_EQ(item->videoComposition(), nullptr);
}

TEST(MakePlayerItemTest, capOnAnAssetWithoutVideoGivesAPlainItem)
{
    auto asset = assetAt(60);
    asset->tracks = std::vector<VideoTrackInfo>{};
    // An empty track list leaves no video to throttle.
    EXPECT_EQ(makePlayerItem(asset, std::make_shared<EffectBox>(), false, 30)->videoComposition(), nullptr);
}

TEST(MakePlayerItemTest, tracksThatFailToLoadDropTheCap)
{
    auto asset = assetAt(60);
    asset->tracks = Result<std::vector<VideoTrackInfo>>::failure(QStringLiteral("unreadable"));
    EXPECT_EQ(makePlayerItem(asset, std::make_shared<EffectBox>(), false, 30)->videoComposition(), nullptr);
}

TEST(MakePlayerItemTest, unknownFrameRateDropsTheCapButKeepsTheEffects)
{
    // A rate of 0 cannot be compared with the cap, so only the effects filter remains.
    auto composition = makePlayerItem(assetAt(0), std::make_shared<EffectBox>(), true, 30)->videoComposition();
    ASSERT_NE(composition, nullptr);
    EXPECT_TRUE(composition->filtersFrames());
    EXPECT_FALSE(composition->frameDuration.has_value());
}

TEST(MakePlayerItemTest, compositionThatCannotBeMadeLeavesThePlainItem)
{
    auto asset = assetAt(60);
    // When building the composition fails, both the effects and the cap are dropped rather than
    // failing the item.
    asset->compositionFails = true;
    EXPECT_EQ(makePlayerItem(asset, std::make_shared<EffectBox>(), true, 30)->videoComposition(), nullptr);
    EXPECT_EQ(makePlayerItem(asset, std::make_shared<EffectBox>(), false, 30)->videoComposition(), nullptr);
}

TEST(EffectsFrameHandlerTest, readsTheBoxAtEveryFrame)
{
    auto box = std::make_shared<EffectBox>();
    // The handler keeps the shared box, so a write made after creation changes the very next
    // frame.
    auto handler = makeEffectsFrameHandler(box, std::make_shared<SeededRandom>(3));
    QImage original(32, 16, QImage::Format_RGB32);
    original.fill(qRgb(200, 100, 50));

    QImage frame = original;
    handler(frame);
    EXPECT_EQ(frame, original); // neutral box: untouched

    box->write({0, 0, 0, 0});
    frame = original;
    handler(frame);
    // Rec. 709 weights give 42.52 + 71.52 + 3.61 = 117.65, which rounds to 118 for every channel.
    const int luma = int(std::lround(0.2126 * 200 + 0.7152 * 100 + 0.0722 * 50));
    EXPECT_EQ(frame.pixel(5, 5), qRgb(luma, luma, luma));

    box->write({0, 1, 1, 0});
    frame = original;
    handler(frame);
    EXPECT_EQ(frame.pixel(5, 5), qRgb(255, 138, 71)); // twice the light, clamped at white
}

// The seeded source keeps the run reproducible, yet each call draws new values, so two frames of
// the same image get different grain.
TEST(EffectsFrameHandlerTest, grainChangesFromFrameToFrame)
{
    auto box = std::make_shared<EffectBox>();
    box->write({0, 1, 0, 0.5});
    auto handler = makeEffectsFrameHandler(box, std::make_shared<SeededRandom>(3));
    QImage original(64, 32, QImage::Format_RGB32);
    original.fill(qRgb(120, 120, 120));
    QImage first = original, second = original;
    handler(first);
    handler(second);
    EXPECT_NE(first, original);
    EXPECT_NE(first, second);
}

} // namespace
} // namespace dp
