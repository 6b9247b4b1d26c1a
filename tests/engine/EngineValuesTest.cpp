#include "engine/ColorFromHex.h"
#include "engine/MoodPreset.h"
#include "engine/PauseReason.h"
#include "engine/PlaybackSpeed.h"
#include "engine/VideoFitMode.h"

#include <gtest/gtest.h>

using namespace dp;

TEST(ColorFromHex, AcceptsSixHexDigitsBetweenHashes)
{
    for (const char* text : {"#3A1500", "3a1500", "##3A1500#"}) {
        const auto colour = colorFromHex(QString::fromUtf8(text));
        ASSERT_TRUE(colour) << text;
        EXPECT_EQ(colour->red(), 58) << text;
        EXPECT_EQ(colour->green(), 21) << text;
        EXPECT_EQ(colour->blue(), 0) << text;
        EXPECT_EQ(colour->alpha(), 255) << text;
    }
    for (const char* text : {"#FFF", "#FF00FF00", "", "#GG0000", "#3A#500", "+3A150", " 3A150", "3A1500 "})
        EXPECT_FALSE(colorFromHex(QString::fromUtf8(text))) << text;
    // Six user-perceived characters are not six digits when one of them is a combined character.
    EXPECT_FALSE(colorFromHex(QString::fromUtf8("3A150e\u0301")));
}

TEST(EngineValues, RawValuesMatchExactly)
{
    EXPECT_EQ(playbackSpeedFromRawValue(1.0), PlaybackSpeed::normal);
    EXPECT_EQ(playbackSpeedFromRawValue(3.0), std::nullopt);
    EXPECT_EQ(playbackSpeedFromRawValue(1.0000001), std::nullopt);
    EXPECT_EQ(videoFitModeFromRawValue("Stretch"), VideoFitMode::stretch);
    EXPECT_EQ(videoFitModeFromRawValue("stretch"), std::nullopt);
    EXPECT_EQ(videoFitModeFromRawValue("fill screen"), std::nullopt);
    EXPECT_EQ(moodFromRawValue("Noir"), MoodPreset::noir);
    EXPECT_EQ(moodFromRawValue("noir"), std::nullopt);
    EXPECT_EQ(videoGravityForRawFitMode("Zoom"), media::VideoGravity::resizeAspectFill);
    EXPECT_EQ(videoGravityForRawFitMode("Fit to Screen"), media::VideoGravity::resizeAspect);
}

TEST(EngineValues, SpeedLabelsUseTheShortestDecimal)
{
    const std::pair<PlaybackSpeed, const char*> cases[] = {
        {PlaybackSpeed::quarter, "0.25×"},       {PlaybackSpeed::half, "0.5×"},       {PlaybackSpeed::threeQuarter, "0.75×"},
        {PlaybackSpeed::normal, "1×"},           {PlaybackSpeed::oneAndQuarter, "1.25×"}, {PlaybackSpeed::oneAndHalf, "1.5×"},
        {PlaybackSpeed::twice, "2×"},
    };
    for (const auto& [speed, text] : cases)
        EXPECT_EQ(label(speed), QString::fromUtf8(text));
}

TEST(PauseReason, FlagSetOperations)
{
    PauseReason reasons{PauseReason::finished};
    reasons.insert(reason(PauseReason::user));
    EXPECT_EQ(reasons.rawValue(), 0x101);
    reasons.remove(reason(PauseReason::finished));
    EXPECT_EQ(reasons.rawValue(), 0x1);
    EXPECT_FALSE(reasons.isEmpty());
    EXPECT_TRUE(PauseReason().isEmpty());
    EXPECT_TRUE(PauseReason({}).isEmpty());
    const PauseReason both{PauseReason::schedule, PauseReason::onBattery};
    EXPECT_EQ(both.rawValue(), 0x50);
    EXPECT_TRUE(both.contains(reason(PauseReason::schedule)));
    EXPECT_TRUE(both.isDisjoint(reason(PauseReason::user)));
    EXPECT_TRUE(reason(PauseReason::schedule).isSubset(both));
    EXPECT_EQ(both.symmetricDifference(reason(PauseReason::schedule)), reason(PauseReason::onBattery));
    EXPECT_EQ(both.intersect(PauseReason{PauseReason::onBattery, PauseReason::user}), reason(PauseReason::onBattery));
}

TEST(MoodPreset, ValuesCompareEveryFieldExactly)
{
    const MoodValues noir = values(MoodPreset::noir);
    EXPECT_EQ(noir, values(MoodPreset::noir));
    MoodValues otherTint = noir;
    otherTint.tint = "#000001";
    EXPECT_NE(noir, otherTint);
    EXPECT_EQ(values(MoodPreset::cinematic).tint, QString("#0A0A14"));
    EXPECT_EQ(values(MoodPreset::minimal).blur, 14);
    EXPECT_EQ(rawValue(allMoods.front()), QString("Original"));
    EXPECT_EQ(rawValue(allMoods.back()), QString("Minimal"));
}
