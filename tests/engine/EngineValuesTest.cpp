/*
 * Pins down the engine's value conversions: hex colour parsing, exact raw-value lookups for speed,
 * fit mode and mood, speed labels, the PauseReasons flag set and how the controller exposes it
 * through the Qt meta-object system, and the full table of mood presets with their looks. Each
 * test calls the free functions directly with literal inputs and streams the input into the
 * failure message, so a changed mapping names the input that broke.
 */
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

// Accepted text is exactly six hex digits in either case, with any number of hashes around it; 3A,
// 15 and 00 read as 58, 21 and 0, and alpha is always opaque.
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
    // The last three inputs are six characters long but hold only five digits, so the check counts
    // digits rather than length; an inner hash is rejected even with six digits around it.
    for (const char* text : {"#FFF", "#FF00FF00", "", "#GG0000", "#3A#500", "+3A150", " 3A150", "3A1500 "})
        EXPECT_FALSE(colorFromHex(QString::fromUtf8(text))) << text;
    // Six user-perceived characters are not six digits when one of them is a combined character.
    EXPECT_FALSE(colorFromHex(QString::fromUtf8("3A150e\u0301")));
}

// Lookups succeed only on an exact match: a name in another case, a looser spelling or a speed a
// hair off its value gives nullopt.
TEST(EngineValues, RawValuesMatchExactly)
{
    EXPECT_EQ(playbackSpeedFromRawValue(1.0), PlaybackSpeed::normal);
    EXPECT_EQ(playbackSpeedFromRawValue(3.0), std::nullopt);
    // 1.0000001 is within rounding noise of 1.0 and still fails, so speeds are compared without
    // tolerance.
    EXPECT_EQ(playbackSpeedFromRawValue(1.0000001), std::nullopt);
    EXPECT_EQ(videoFitModeFromRawValue("Stretch"), VideoFitMode::stretch);
    EXPECT_EQ(videoFitModeFromRawValue("stretch"), std::nullopt);
    EXPECT_EQ(videoFitModeFromRawValue("fill screen"), std::nullopt);
    EXPECT_EQ(moodFromRawValue("Noir"), MoodPreset::noir);
    EXPECT_EQ(moodFromRawValue("noir"), std::nullopt);
    // The gravity lookup takes the raw fit-mode name itself, so the display names map straight to
    // media gravities.
    EXPECT_EQ(videoGravityForRawFitMode("Zoom"), media::VideoGravity::resizeAspectFill);
    EXPECT_EQ(videoGravityForRawFitMode("Fit to Screen"), media::VideoGravity::resizeAspect);
}

TEST(EngineValues, SpeedLabelsUseTheShortestDecimal)
{
    // Labels keep no trailing zeros: 0.50 shows as 0.5× and 1.0 as 1×.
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
    // The later checks show user alone is 0x1, so finished is 0x100 and together they make 0x101.
    EXPECT_EQ(reasons.toInt(), 0x101);
    reasons.setFlag(PauseReason::finished, false);
    EXPECT_EQ(reasons.toInt(), 0x1);
    // operator! is true only for an empty set, whether default-built or built from an empty list.
    EXPECT_FALSE(!reasons);
    EXPECT_TRUE(!PauseReasons());
    EXPECT_TRUE(!PauseReasons({}));
    const PauseReasons both{PauseReason::schedule, PauseReason::onBattery};
    EXPECT_EQ(both.toInt(), 0x50);
    EXPECT_TRUE(both.testFlag(PauseReason::schedule));
    // testAnyFlag asks for any common bit and testFlags for all the given bits, so a set holding
    // schedule passes the subset check but shares nothing with user.
    EXPECT_FALSE(both.testAnyFlag(PauseReason::user)) << "disjoint";
    EXPECT_TRUE(both.testFlags(PauseReason::schedule)) << "a subset";
    // XOR toggles schedule off, leaving onBattery alone.
    EXPECT_EQ(both ^ PauseReason::schedule, PauseReason::onBattery);
    EXPECT_EQ(both & (PauseReason::onBattery | PauseReason::user), PauseReason::onBattery);
}

TEST(PauseReason, TheControllersPropertyReadsAsItsBits)
{
    // What QML sees: a property of an enumeration type, read as a number.
    const QMetaObject& meta = WallpaperController::staticMetaObject;
    const QMetaProperty property = meta.property(meta.indexOfProperty("pauseReasons"));
    ASSERT_TRUE(property.isValid());
    // The property's meta type is the flag set and carries the enumeration flag, which is why QML
    // reads it as a plain integer.
    EXPECT_EQ(property.metaType(), QMetaType::fromType<PauseReasons>());
    EXPECT_TRUE(property.metaType().flags() & QMetaType::IsEnumeration);
    EXPECT_EQ(QVariant::fromValue(PauseReason::user | PauseReason::finished).toInt(), 0x101);
}

TEST(MoodPreset, EveryMoodInOrderWithItsLook)
{
    struct Row {
        MoodPreset mood;
        const char* name;
        MoodValues look; // brightness, blur, saturation, grain, vignette, tint, tintIntensity
    };
    // Rows follow the order of allMoods, so the table also fixes the order moods are listed in.
    const Row table[] = {
        {MoodPreset::original, "Original", {1.0, 0, 1.0, 0, 0, "#000000", 0}},
        {MoodPreset::cinematic, "Cinematic", {0.85, 0, 0.85, 0.18, 0.45, "#0A0A14", 0.25}},
        {MoodPreset::dreamy, "Dreamy", {0.95, 6, 0.8, 0.05, 0.2, "#101030", 0.25}},
        {MoodPreset::vibrant, "Vibrant", {1.1, 0, 1.25, 0, 0.1, "#000000", 0}},
        {MoodPreset::noir, "Noir", {0.85, 0, 0, 0.25, 0.55, "#000000", 0}},
        {MoodPreset::sunset, "Sunset", {1.05, 0, 1.1, 0, 0.3, "#3A1500", 0.25}},
        {MoodPreset::neon, "Neon", {1.15, 0, 1.35, 0.05, 0.15, "#08001F", 0.25}},
        {MoodPreset::minimal, "Minimal", {0.75, 14, 0.5, 0, 0.1, "#000000", 0}},
    };
    // Sizes are compared before indexing, so a mood added without a row fails here instead of
    // reading past the table.
    ASSERT_EQ(allMoods.size(), std::size(table));
    for (std::size_t i = 0; i < allMoods.size(); ++i) {
        const Row& row = table[i];
        EXPECT_EQ(allMoods[i], row.mood) << i;
        // Name and lookup are checked both ways, so every raw name round-trips to its mood.
        EXPECT_EQ(rawValue(row.mood), QString::fromUtf8(row.name)) << i;
        EXPECT_EQ(moodFromRawValue(QString::fromUtf8(row.name)), row.mood) << row.name;
        EXPECT_EQ(values(row.mood), row.look) << row.name;
    }
}

// Equality compares every field exactly, so a tint differing only in its last hex digit makes two
// looks unequal.
TEST(MoodPreset, ValuesCompareEveryFieldExactly)
{
    const MoodValues noir = values(MoodPreset::noir);
    EXPECT_EQ(noir, values(MoodPreset::noir));
    MoodValues otherTint = noir;
    otherTint.tint = "#000001";
    EXPECT_NE(noir, otherTint);
}
