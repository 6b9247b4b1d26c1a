// The Look tab by pixels and real clicks: the mood chips against the sliders, the tint swatches, values stored
// outside a slider's range, and Reset Look.
#include "tests/ui/settings/screen/SettingsPage.h"

#include <QList>

using namespace dp::test;

namespace {

// Row centres as y pixels in the 850-wide window, passed as `rowCentre` to the fixture's slider
// helpers, so a moved row means changing its number here.
constexpr int brightnessRow = 317;
constexpr int saturationRow = 357;
constexpr int blurRow = 397;
constexpr int vignetteRow = 437;
constexpr int grainRow = 477;
constexpr int opacityRow = 517;
constexpr int intensityRow = 667;
constexpr int clockRow = 752;
// The Reset Look button, clicked directly by
// `ResetLookPutsBackOriginalAndFullOpacityAndNothingElse`.
const QPoint resetLook(124, 812);
// The row of swatch circles.
constexpr int swatchLine = 604;

// The constructor runs before `SetUp`, so `open` already finds `openingTab` at 2 and lands on this
// tab before any test body runs.
struct LookTab : SettingsPage {
    LookTab() { openingTab = 2; }
    // The chips drawn selected (their fill white at 0.18, the others' at 0.04), 0 Original … 7 Minimal.
    QList<int> selectedChips()
    {
        // Samples one pixel 6 px into each chip, chips 80 apart from x 77, at y 190; chip 3, for
        // example, is read at x 77 + 240 + 6 = 323.
        QList<int> selected;
        for (int chip = 0; chip < 8; ++chip)
            if (qGray(pixel(QPoint(77 + 80 * chip + 6, 190)).rgb()) > 53)
                selected << chip;
        return selected;
    }
    bool chipsSelected(const QList<int>& chips)
    {
        // Retries until the drawn chips match, since a chip's fill may still be animating after a
        // click has settled.
        return scene->waitFor([&](const QImage&) { return selectedChips() == chips; });
    }
    // The centres of the swatch circles, left to right: runs of their light fill across the row.
    QList<int> swatchCentres()
    {
        // A strip one pixel tall across the swatch row, starting at x 60, so every x found below
        // is offset by 60.
        const QImage line = scene->grab(QRect(60, swatchLine, 500, 1));
        QList<int> centres;
        int start = -1;
        // The loop runs one past the last column, where `lit` is forced false, so a run touching
        // the right edge still gets closed and counted.
        for (int x = 0; x <= line.width(); ++x) {
            const bool lit = x < line.width() && qGray(line.pixel(x, 0)) > 70;
            if (lit && start < 0)
                start = x;
            if (!lit && start >= 0) {
                // Runs under 18 px are not taken as swatches; a run from 10 to 34 gives a centre
                // of 60 + 44 / 2 = 82.
                if (x - start >= 18)
                    centres << 60 + (start + x) / 2;
                start = -1;
            }
        }
        return centres;
    }
    // The swatches ringed in white (selected): the ring of the others is white at 0.2 only.
    QList<int> ringedSwatches()
    {
        QList<int> ringed;
        const QList<int> centres = swatchCentres();
        for (int swatch = 0; swatch < centres.size(); ++swatch) {
            // A one-pixel column through the swatch's centre, from 22 to 9 px above the row, where
            // the top of its ring is drawn; a pixel brighter than 220 grey means the full white
            // ring.
            const QImage column = scene->grab(QRect(centres[swatch], swatchLine - 22, 1, 14));
            int brightest = 0;
            for (int y = 0; y < column.height(); ++y)
                brightest = std::max(brightest, qGray(column.pixel(0, y)));
            if (brightest > 220)
                ringed << swatch;
        }
        return ringed;
    }
    bool swatchesRinged(const QList<int>& swatches)
    {
        return scene->waitFor([&](const QImage&) { return ringedSwatches() == swatches; });
    }
    void clickSwatch(int swatch)
    {
        const QList<int> centres = swatchCentres();
        // Stops this helper before `centres[swatch]` is indexed if the row does not show exactly
        // seven swatches; the test is then marked failed.
        ASSERT_EQ(centres.size(), 7);
        scene->click(QPoint(centres[swatch], swatchLine));
        settle();
    }
};

} // namespace

TEST_F(LookTab, TheDefaultsShowOriginalNoTintAndTheirValues)
{
    // The selected chip, the tint ring and every slider's value and thumb are checked together, so
    // drawing and stored defaults agree from the very first frame.
    EXPECT_TRUE(chipsSelected({0}));
    EXPECT_EQ(swatchCentres().size(), 7);
    EXPECT_TRUE(swatchesRinged({0}));
    const QList<std::pair<int, QString>> values{{brightnessRow, "100%"}, {saturationRow, "100%"}, {blurRow, "0"},
                                                {vignetteRow, "0%"},     {grainRow, "0%"},        {opacityRow, "100%"},
                                                {intensityRow, "0%"}};
    for (const auto& [row, text] : values)
        EXPECT_TRUE(valueReads(row, text)) << row;
    EXPECT_TRUE(thumbAt(blurRow, 0));
    EXPECT_TRUE(thumbAt(opacityRow, 1));
}

TEST_F(LookTab, MovingOpacityKeepsTheMoodButMovingBlurOffItLeavesNoChipSelected)
{
    // Half the opacity track stores 0.55, which a linear track from 0.1 to 1 gives: 0.1 + 0.5 ×
    // 0.9.
    clickSlider(opacityRow, 0.5);
    EXPECT_NEAR(stored("wallpaperOpacity"), 0.55, 0.01);
    EXPECT_TRUE(chipsSelected({0}));

    // Blur at 0.3 of its track stores 12, so the chip selection must drop to none because the
    // values no longer match any mood.
    clickSlider(blurRow, 0.3);
    EXPECT_NEAR(stored("blurAmount"), 12, 0.2);
    EXPECT_TRUE(valueReads(blurRow, QStringLiteral("12")));
    EXPECT_TRUE(chipsSelected({}));

    // Clicks chip 4 at x 77 + 320 + 36 = 433 and y 211, inside its label rather than at its top
    // sample point.
    scene->click(QPoint(77 + 80 * 4 + 36, 211)); // Noir
    settle();
    EXPECT_TRUE(chipsSelected({4}));
}

TEST_F(LookTab, ASwatchTurnsTheTintOnOnlyWhenItWasOffAndNoneTurnsItOff)
{
    // The tint starts at strength 0, so picking a colour also switches the tint on at 0.3.
    clickSwatch(1); // Cinema
    EXPECT_EQ(defaults().value("tintColorHex").toString(), QStringLiteral("#0A0A14"));
    EXPECT_EQ(stored("tintIntensity"), 0.3);
    EXPECT_TRUE(swatchesRinged({1}));
    EXPECT_TRUE(valueReads(intensityRow, QStringLiteral("30%")));

    // With the tint already on, picking another swatch changes only the colour and keeps the
    // strength set on this slider.
    clickSlider(intensityRow, 0.75);
    const double intensity = stored("tintIntensity");
    clickSwatch(2); // Dream
    EXPECT_EQ(defaults().value("tintColorHex").toString(), QStringLiteral("#101030"));
    EXPECT_EQ(stored("tintIntensity"), intensity);
    EXPECT_TRUE(swatchesRinged({2}));

    // Position −0.01 puts the click at x 197 + qRound(−5.06) = 192, still on the track from 189,
    // so the slider clamps to 0.
    clickSlider(intensityRow, -0.01);
    EXPECT_EQ(stored("tintIntensity"), 0);
    EXPECT_TRUE(swatchesRinged({0})) << "no strength is no tint, whatever the colour";
    // Raising the strength again rings Dream, because the colour stayed stored while the strength
    // was 0.
    clickSlider(intensityRow, 0.5);
    EXPECT_TRUE(swatchesRinged({2}));

    // Swatch 0 is the no-tint choice, so it writes black and zero strength.
    clickSwatch(0);
    EXPECT_EQ(defaults().value("tintColorHex").toString(), QStringLiteral("#000000"));
    EXPECT_EQ(stored("tintIntensity"), 0);
    EXPECT_TRUE(swatchesRinged({0}));
}

TEST_F(LookTab, StoredValuesOutsideTheRangesShowAsTheyAreWithTheThumbsAtTheNearerEnd)
{
    // Values outside every range, plus a lower-case colour, are stored before the controller is
    // rebuilt from them.
    reopenWith({{"wallpaperBrightness", -3}, {"blurAmount", 1e300}, {"tintColorHex", "#0a0a14"},
                 {"tintIntensity", 0.25}});
    // The count is taken after opening, so any write caused only by showing these values makes the
    // last check fail.
    const int writes = defaults().writeCount();
    EXPECT_TRUE(valueReads(brightnessRow, QStringLiteral("-300%")));
    EXPECT_TRUE(thumbAt(brightnessRow, 0));
    EXPECT_TRUE(valueReads(blurRow, QStringLiteral("\u2014"))) << "a number too large for digits";
    EXPECT_TRUE(thumbAt(blurRow, 1));
    EXPECT_TRUE(swatchesRinged({1})) << "a lower-case hex selects its swatch";
    EXPECT_EQ(defaults().writeCount(), writes);
}

TEST_F(LookTab, ResetLookPutsBackOriginalAndFullOpacityAndNothingElse)
{
    // Toggles an unrelated switch first so the test can show that Reset Look leaves that setting
    // alone.
    clickSwitch(clockRow);
    clickSlider(opacityRow, 0.5);
    clickSlider(vignetteRow, 0.5);
    EXPECT_TRUE(chipsSelected({}));

    // After the click, opacity and vignette must return to their original values both in the
    // stored defaults and on screen.
    scene->click(resetLook);
    settle();
    EXPECT_TRUE(chipsSelected({0}));
    EXPECT_TRUE(valueReads(opacityRow, QStringLiteral("100%")));
    EXPECT_TRUE(thumbAt(opacityRow, 1)) << "the thumbs follow a change the user did not make with them";
    EXPECT_TRUE(valueReads(vignetteRow, QStringLiteral("0%")));
    EXPECT_TRUE(thumbAt(vignetteRow, 0));
    EXPECT_EQ(stored("wallpaperOpacity"), 1.0);
    EXPECT_EQ(defaults().value("showOverlayClock").toBool(), true);
    EXPECT_TRUE(switchIsOn(clockRow));
}
