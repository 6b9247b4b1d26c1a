#include "engine/ColorFromHex.h"
#include "engine/MoodPreset.h"
#include "engine/PauseReason.h"
#include "engine/PlaybackSpeed.h"
#include "engine/VideoFitMode.h"
#include "engine/WallpaperController.h"

#include <QMetaProperty>
#include <QVariant>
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
    PauseReasons reasons{PauseReason::finished};
    reasons |= PauseReason::user;
    EXPECT_EQ(reasons.toInt(), 0x101);
    reasons.setFlag(PauseReason::finished, false);
    EXPECT_EQ(reasons.toInt(), 0x1);
    EXPECT_FALSE(!reasons);
    EXPECT_TRUE(!PauseReasons());
    EXPECT_TRUE(!PauseReasons({}));
    const PauseReasons both{PauseReason::schedule, PauseReason::onBattery};
    EXPECT_EQ(both.toInt(), 0x50);
    EXPECT_TRUE(both.testFlag(PauseReason::schedule));
    EXPECT_FALSE(both.testAnyFlag(PauseReason::user)) << "disjoint";
    EXPECT_TRUE(both.testFlags(PauseReason::schedule)) << "a subset";
    EXPECT_EQ(both ^ PauseReason::schedule, PauseReason::onBattery);
    EXPECT_EQ(both & (PauseReason::onBattery | PauseReason::user), PauseReason::onBattery);
}

TEST(PauseReason, TheControllersPropertyReadsAsItsBits)
{
    // What QML sees: a property of an enumeration type, read as a number.
    const QMetaObject& meta = WallpaperController::staticMetaObject;
    const QMetaProperty property = meta.property(meta.indexOfProperty("pauseReasons"));
    ASSERT_TRUE(property.isValid());
    EXPECT_EQ(property.metaType(), QMetaType::fromType<PauseReasons>());
    EXPECT_TRUE(property.metaType().flags() & QMetaType::IsEnumeration);
    EXPECT_EQ(QVariant::fromValue(PauseReason::user | PauseReason::finished).toInt(), 0x101);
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
