// The settings' pickers and which option a stored value selects, the tabs, and the tint swatches.
#include "ui/controls/Symbols.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsTabs.h"
#include "ui/settings/TintSwatches.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dp;

namespace {
// NaN compares unequal to every number, itself included, so each lookup below must reject it
// rather than match a row.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
}

TEST(SettingsChoices, FrameRatesSelectOnlyTheirOwnRate)
{
    // The label order fixes the indexes: 0 is Native, then 60, 30, 24 and 15 at 1 to 4.
    EXPECT_EQ(SettingsChoices::frameRateLabels(),
              (QStringList{"Native", "60 fps", "30 fps", "24 fps", "15 fps"}));
    SettingsChoices choices;
    // Only the listed rates match, with 0 standing for Native; 25 and 29.97 give -1 rather than
    // the nearest rate, as do a negative, NaN and 1e300.
    const std::vector<std::pair<double, int>> cases{{0, 0}, {60, 1}, {30, 2}, {24, 3}, {15, 4}, {25, -1},
                                                    {29.97, -1}, {-1, -1}, {notANumber, -1}, {1e300, -1}};
    for (const auto& [fps, index] : cases)
        EXPECT_EQ(frameRateIndex(fps), index) << fps;
    // Round trip: the rate each index stores maps back to that same index.
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(frameRateIndex(choices.frameRate(index)), index);
}

TEST(SettingsChoices, AnUnknownFitOrSpeedReadsAsFillScreenAndNormal)
{
    EXPECT_EQ(fitModeLabels(), (QStringList{"Fill Screen", "Fit to Screen", "Stretch"}));
    // Fit names match exactly and by case; an unknown name such as "Zoom", or "stretch" in lower
    // case, falls back to 0, Fill Screen, where an unknown frame rate gives -1.
    EXPECT_EQ(fitModeIndex("Fit to Screen"), 1);
    EXPECT_EQ(fitModeIndex("Stretch"), 2);
    EXPECT_EQ(fitModeIndex("Zoom"), 0);
    EXPECT_EQ(fitModeIndex("stretch"), 0);

    EXPECT_EQ(playbackSpeedLabels(),
              (QStringList{"0.25\u00D7", "0.5\u00D7", "0.75\u00D7", "1\u00D7", "1.25\u00D7", "1.5\u00D7", "2\u00D7"}));
    EXPECT_EQ(playbackSpeedIndex(0.25), 0);
    EXPECT_EQ(playbackSpeedIndex(2), 6);
    // A rate not in the list, whether 3 above the range or 1.2 between 1 and 1.25, reads as index
    // 3, the normal 1×, not as the nearest rate.
    EXPECT_EQ(playbackSpeedIndex(3), 3);
    EXPECT_EQ(playbackSpeedIndex(1.2), 3);
    EXPECT_EQ(playbackSpeedIndex(notANumber), 3);
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(playbackSpeedIndex(playbackSpeedRate(index)), index);
}

TEST(SettingsChoices, HoursOutsideTheDaySelectNoRow)
{
    // Whole hours 0 to 23 map to themselves; 24, negatives, 9.5, values far outside int range and
    // NaN all give -1.
    const std::vector<std::pair<double, int>> cases{{0, 0}, {9, 9}, {23, 23}, {24, -1}, {-1, -1}, {9.5, -1},
                                                    {1e300, -1}, {-1e300, -1}, {notANumber, -1}};
    for (const auto& [hour, index] : cases)
        EXPECT_EQ(hourIndex(hour), index) << hour;
    // One label per hour of the day.
    EXPECT_EQ(SettingsChoices::hourLabels().size(), 24);
}

TEST(SettingsTabs, FiveTabsInOrderNamedExactlyByTheirTitles)
{
    EXPECT_EQ(SettingsTabs::titles(), (QStringList{"General", "Playback", "Look", "Automation", "About"}));
    // Titles match exactly: a different case, a trailing space or an empty string give no tab.
    EXPECT_EQ(settingsTabFromTitle("Look"), SettingsTab::look);
    EXPECT_EQ(settingsTabFromTitle("look"), std::nullopt);
    EXPECT_EQ(settingsTabFromTitle("Look "), std::nullopt);
    EXPECT_EQ(settingsTabFromTitle(""), std::nullopt);

    Symbols symbols;
    QStringList glyphs;
    // Each tab's symbol must resolve to a glyph, and each new glyph is checked against those
    // already seen, so two tabs sharing one fail.
    for (const SettingsTab tab : allSettingsTabs) {
        const QString glyph = symbols.glyph(settingsTabSymbol(tab));
        EXPECT_FALSE(glyph.isEmpty()) << settingsTabSymbol(tab).toStdString();
        EXPECT_FALSE(glyphs.contains(glyph)) << "each tab has a symbol of its own";
        glyphs << glyph;
    }
}

TEST(TintSwatches, TheSwatchesAndTheirLightenedCircles)
{
    // Names and hexes run in parallel by position: None is #000000, Cinema #0A0A14, and so on.
    EXPECT_EQ(TintSwatches::names(), (QStringList{"None", "Cinema", "Dream", "Sunset", "Neon", "Forest", "Rose"}));
    EXPECT_EQ(TintSwatches::hexes(),
              (QStringList{"#000000", "#0A0A14", "#101030", "#3A1500", "#08001F", "#001A0C", "#1F0010"}));
    // Compares the three channels within 1e-3 and ignores alpha.
    auto near = [](QColor a, QColor b) {
        return std::abs(a.redF() - b.redF()) < 1e-3 && std::abs(a.greenF() - b.greenF()) < 1e-3 &&
               std::abs(a.blueF() - b.blueF()) < 1e-3;
    };
    EXPECT_TRUE(near(tintSwatchFill("#000000"), QColor::fromRgbF(0.35f, 0.35f, 0.35f)));
    // Moves a channel 35% of the way toward full: 0x3A is 58, 58/255 ≈ 0.2275, plus 0.35 × 0.7725
    // ≈ 0.2704 gives ≈ 0.498.
    const auto lighten = [](int c) { return float(c / 255.0 + 0.35 * (1 - c / 255.0)); };
    EXPECT_TRUE(near(tintSwatchFill("#3A1500"), QColor::fromRgbF(lighten(0x3A), lighten(0x15), lighten(0))));
    // A string that is no colour fills like black, at 0.35 grey.
    EXPECT_TRUE(near(tintSwatchFill("not a colour"), QColor::fromRgbF(0.35f, 0.35f, 0.35f)));
}

TEST(TintSwatches, NoneIsChosenWheneverTheIntensityIsZero)
{
    struct Case {
        const char* swatch;
        const char* hex;
        double intensity;
        bool selected;
    };
    // At intensity 0 only #000000 is selected, whatever hex is stored; above 0 a swatch is
    // selected when its hex matches the stored one regardless of letter case, and #000000 is not;
    // a negative or NaN intensity selects nothing, not even #000000.
    for (const Case& c : std::vector<Case>{
             {"#000000", "#000000", 0, true},   {"#000000", "#0A0A14", 0, true},   {"#000000", "#000000", 0.3, false},
             {"#0A0A14", "#0A0A14", 0, false},  {"#0A0A14", "#0A0A14", 0.3, true}, {"#0A0A14", "#0a0a14", 0.3, true},
             {"#101030", "#0A0A14", 0.3, false}, {"#0A0A14", "#123456", 0.3, false}, {"#0A0A14", "#0A0A14", -1, false},
             {"#0A0A14", "#0A0A14", notANumber, false}, {"#000000", "#000000", notANumber, false}})
        EXPECT_EQ(isTintSwatchSelected(c.swatch, c.hex, c.intensity), c.selected)
            << c.swatch << " " << c.hex << " " << c.intensity;

    // With a stored colour that is no swatch's hex, the count of selected swatches stays 0.
    int selected = 0;
    for (const QString& hex : TintSwatches::hexes())
        selected += isTintSwatchSelected(hex, "#ABCDEF", 0.4);
    EXPECT_EQ(selected, 0) << "a colour in no row selects no swatch";
}

TEST(TintSwatches, ChoosingAColourTurnsTheTintOnOnlyWhenItWasOff)
{
    struct Case {
        const char* swatch;
        double intensity;
        // The intensity to store, or nullopt to leave the stored one as it is.
        std::optional<double> written;
    };
    // Choosing a colour while the tint is off writes 0.3; while on, the intensity is left alone;
    // choosing #000000 writes 0 either way.
    for (const Case& c : std::vector<Case>{{"#0A0A14", 0, 0.3},
                                           {"#101030", 0.3, std::nullopt},
                                           {"#101030", 0.55, std::nullopt},
                                           {"#000000", 0.55, 0.0},
                                           {"#000000", 0, 0.0}}) {
        const TintChoice choice = tintSwatchChoice(c.swatch, c.intensity);
        // The chosen hex is always passed through unchanged.
        EXPECT_EQ(choice.hex, QString(c.swatch));
        EXPECT_EQ(choice.intensity, c.written) << c.swatch << " " << c.intensity;
    }
    TintSwatches swatches;
    // In these two cases the map carries "intensity" just when the choice writes one.
    EXPECT_EQ(swatches.choose("#101030", 0.3), (QVariantMap{{"hex", "#101030"}}));
    EXPECT_EQ(swatches.choose("#0A0A14", 0), (QVariantMap{{"hex", "#0A0A14"}, {"intensity", 0.3}}));
}
