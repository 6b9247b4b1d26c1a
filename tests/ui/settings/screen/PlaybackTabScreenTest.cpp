// The Playback tab by real clicks: pickers over stored values they have no option for, a menu with an option wider
// than its button, the volume row while muted, and the whole minutes of "Change every".
#include "tests/ui/settings/screen/SettingsPage.h"

#include <cmath>

using namespace dp::test;

namespace {

// Row centres as y pixels of this tab's controls, used with the shared switch, slider and picker
// helpers.
constexpr int fitRow = 188;
constexpr int speedRow = 228;
constexpr int frameRateRow = 391;
constexpr int muteRow = 493;
constexpr int volumeRow = 533;
constexpr int changeEveryRow = 616;

// Set in the constructor so that `open`, run from `SetUp`, selects the Playback tab before any
// test body.
struct PlaybackTab : SettingsPage {
    PlaybackTab() { openingTab = 1; }
    // The brightest grey of the value text beside a slider.
    int valueInk(int rowCentre)
    {
        // Takes the brightest grey in the value text, so dimmed text lowers the number whatever
        // the string reads.
        const QImage text = scene->grab(settingsLayout::valueText(rowCentre));
        int brightest = 0;
        for (int y = 0; y < text.height(); ++y)
            for (int x = 0; x < text.width(); ++x)
                brightest = std::max(brightest, qGray(text.pixel(x, y)));
        return brightest;
    }
};

} // namespace

TEST_F(PlaybackTab, AFrameRateNoOptionHasShowsNoneUntilOneIsChosen)
{
    // 25 matches none of the five rates, so the picker is expected to show no text at all.
    reopenWith({{"fpsLimit", 25}});
    EXPECT_TRUE(pickerReads(frameRateRow, QString()));
    EXPECT_EQ(stored("fpsLimit"), 25);

    // The menu lists the five rates, none of them checked.
    scene->click(QPoint(700, frameRateRow));
    scene->waitUntilStill();
    const QStringList rates{"Native", "60 fps", "30 fps", "24 fps", "15 fps"};
    for (int option = 0; option < rates.size(); ++option) {
        // Each option's y comes from the layout: option 0 of row 391 sits at 391 + 30 = 421, and
        // each later option 24 lower.
        const int y = settingsLayout::pickerOption(frameRateRow, option).y();
        EXPECT_TRUE(showsText(scene->grab(QRect(678, y - 9, 90, 18)), rates[option], 13)) << option;
        // The 16 px square just left of each label is where a checked option would show its mark.
        EXPECT_TRUE(showsNoInk(scene->grab(QRect(660, y - 8, 16, 16)))) << option;
    }
    // Option 2 is "30 fps" in the listed order, which stores 30.
    scene->click(settingsLayout::pickerOption(frameRateRow, 2));
    settle();
    EXPECT_EQ(stored("fpsLimit"), 30);
    EXPECT_TRUE(pickerReads(frameRateRow, QStringLiteral("30 fps")));
}

TEST_F(PlaybackTab, AnUnknownFitAndSpeedShowFillScreenAndNormalSpeedUntilTheUserChooses)
{
    // Neither value matches an option; the write count then shows that displaying the fallbacks
    // stores nothing.
    reopenWith({{"videoFitMode", "Zoom"}, {"playbackSpeedRaw", 3}});
    const int writes = defaults().writeCount();
    EXPECT_TRUE(pickerReads(fitRow, QStringLiteral("Fill Screen")));
    EXPECT_TRUE(pickerReads(speedRow, QStringLiteral("1\u00d7")));
    EXPECT_EQ(defaults().writeCount(), writes);

    // The third fit option stores its title text as the value.
    choose(fitRow, 2);
    EXPECT_EQ(defaults().value("videoFitMode").toString(), QStringLiteral("Stretch"));
    EXPECT_TRUE(pickerReads(fitRow, QStringLiteral("Stretch")));
    choose(speedRow, 0);
    EXPECT_EQ(stored("playbackSpeedRaw"), 0.25);
    EXPECT_TRUE(pickerReads(speedRow, QStringLiteral("0.25\u00d7")));
}

TEST_F(PlaybackTab, MuteDimsTheVolumeRowAndHoldsItsValueUntilSoundIsBack)
{
    reopenWith({{"wallpaperVolume", 0.5}, {"isMuted", false}});
    EXPECT_TRUE(valueReads(volumeRow, QStringLiteral("50%")));
    // The ink of the operable row is recorded first, so the later checks measure the dimming
    // against it.
    const int operableInk = valueInk(volumeRow);

    clickSwitch(muteRow);
    EXPECT_EQ(defaults().value("isMuted").toBool(), true);
    // Muted counts as dimmed once the value text's brightest grey falls below 70% of what it was
    // while operable.
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return valueInk(volumeRow) < operableInk * 0.7; }));
    // A click on the muted slider must change neither the stored volume nor its text.
    clickSlider(volumeRow, 0.9);
    EXPECT_EQ(stored("wallpaperVolume"), 0.5);
    EXPECT_TRUE(valueReads(volumeRow, QStringLiteral("50%")));

    clickSwitch(muteRow);
    // After unmuting, the text must come back to within 3 grey levels of its first brightness.
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return std::abs(valueInk(volumeRow) - operableInk) <= 3; }));
    EXPECT_TRUE(thumbAt(volumeRow, 0.5));
    clickSlider(volumeRow, 0.25);
    EXPECT_NEAR(stored("wallpaperVolume"), 0.25, 0.01);
    EXPECT_TRUE(valueReads(volumeRow, QStringLiteral("25%")));
}

TEST_F(PlaybackTab, ChangeEveryMovesInWholeMinutesFromOneTo180)
{
    // Clicks just past each end of the track clamp the value, to 1 at the left and 180 at the
    // right.
    clickSlider(changeEveryRow, -0.01);
    EXPECT_EQ(stored("playlistIntervalMinutes"), 1);
    EXPECT_TRUE(valueReads(changeEveryRow, QStringLiteral("1 min")));
    clickSlider(changeEveryRow, 1.01);
    EXPECT_EQ(stored("playlistIntervalMinutes"), 180);
    EXPECT_TRUE(valueReads(changeEveryRow, QStringLiteral("180 min")));
    // On a linear track from 1 to 180, a third of the way gives 1 + 0.33 × 179 ≈ 60.07, so the
    // window 50 to 70 checks the place and the rounding check the whole minutes.
    clickSlider(changeEveryRow, 0.33);
    const double minutes = stored("playlistIntervalMinutes");
    EXPECT_GT(minutes, 50);
    EXPECT_LT(minutes, 70);
    EXPECT_EQ(minutes, std::round(minutes));
}

TEST_F(PlaybackTab, TheFitMenuShowsEveryOptionWhole)
{
    // The menu is opened and allowed to finish moving before each option's text is grabbed.
    scene->click(QPoint(700, fitRow));
    scene->waitUntilStill();
    const QStringList fits{"Fill Screen", "Fit to Screen", "Stretch"};
    for (int option = 0; option < fits.size(); ++option) {
        const int y = settingsLayout::pickerOption(fitRow, option).y();
        // The grab spans x 676 to 772, so an option clipped to its button's width would fail the
        // text match.
        EXPECT_TRUE(showsText(scene->grab(QRect(676, y - 9, 96, 18)), fits[option], 13)) << option;
    }
}
