/*
 * Checks the pure text and number helpers of the Now Playing page: times, frame rates, display
 * tiles, the playlist summary, scrubber positions, the speed menu and header texts. Each test is a
 * table of inputs and expected outputs. The inputs reach into negatives, NaN and the infinities,
 * so those edges are pinned down.
 */
#include "engine/MoodPreset.h"
#include "ui/dashboard/NowPlayingTexts.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

using namespace dp;

namespace {
// Shared edge inputs; quiet NaN and infinity are constexpr so the case tables can use them.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
} // namespace

TEST(NowPlayingTexts, TimesAreMinutesAndTwoDigitSeconds)
{
    // Seconds are cut down, not rounded: 0.99 gives 0:00 and 59.999 gives 0:59. Minutes never roll
    // into hours, so 3725 = 62 × 60 + 5 gives 62:05. Negative, NaN and infinite times give 0:00.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},      {0.99, "0:00"},  {59.999, "0:59"}, {60, "1:00"},  {3725, "62:05"},
        {4500, "75:00"},  {-1, "0:00"},    {-0.0, "0:00"},   {notANumber, "0:00"}, {infinity, "0:00"},
        {-infinity, "0:00"},   {1e300, "150000000000000000:00"}, // beyond any video: the largest count, not garbage
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatTime(seconds), QString(text)) << seconds;
}

TEST(NowPlayingTexts, FrameRateIsTheCapBelowTheVideosRateRoundedHalfAway)
{
    // A cap of 0 or below means no cap. Otherwise the smaller of cap and rate is rounded half away
    // from zero: 23.5 gives 24, 24.49 gives 24 and 29.97 gives 30. A NaN rate gives 0 fps.
    const struct {
        double cap;
        double rate;
        const char* text;
    } cases[] = {
        {0, 29.97, "30 fps"}, {24, 60, "24 fps"}, {60, 24, "24 fps"}, // a cap above the video's rate changes nothing
        {0, 23.5, "24 fps"},  {0, 24.49, "24 fps"}, {-5, 30, "30 fps"}, {30, 29.97, "30 fps"},
        {0, notANumber, "0 fps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameRateText(c.cap, c.rate), QString(c.text)) << c.cap << " " << c.rate;
}

TEST(NowPlayingTexts, DisplayTilesInOrderWithTheUnknownOnesLeftOut)
{
    const struct {
        qsizetype screens;
        bool allDisplays;
        const char* resolution;
        double rate;
        double cap;
        const char* fit;
        QStringList values;
    } cases[] = {
        {2, false, "1920 × 1080", 30, 0, "Fill Screen", {"1", "1920 × 1080", "30 fps", "Fill"}},
        {2, true, "1920 × 1080", 60, 24, "Fit to Screen", {"2", "1920 × 1080", "24 fps", "Fit"}},
        {3, true, "", 0, 0, "Stretch", {"3", "Stretch"}},
        {1, true, "", 25, 0, "no such mode", {"1", "25 fps", "Fill"}},
        {1, false, "640 × 360", -1, 0, "", {"1", "640 × 360", "Fill"}},
    };
    for (const auto& c : cases) {
        QStringList values;
        for (const StatTile& tile : displayTiles(c.screens, c.allDisplays, c.resolution, c.rate, c.cap, c.fit))
            values << tile.value;
        EXPECT_EQ(values, c.values) << c.resolution << " " << c.rate << " " << c.fit;
    }
    const QList<StatTile> all = displayTiles(1, false, QStringLiteral("1 × 1"), 30, 0, QString());
    ASSERT_EQ(all.size(), 4);
    // Each tile pairs a symbol name, its value and a title, in this fixed order.
    EXPECT_EQ(all[0], (StatTile{"display", "1", "Displays"}));
    EXPECT_EQ(all[1], (StatTile{"aspectratio", "1 × 1", "Resolution"}));
    EXPECT_EQ(all[2], (StatTile{"gauge.with.needle", "30 fps", "Frame Rate"}));
    EXPECT_EQ(all[3], (StatTile{"rectangle.on.rectangle", "Fill", "Fit"}));
}

TEST(NowPlayingTexts, PlaylistSummaryDropsTheFractionAndKeepsOddIntervalsInTheSlidersRange)
{
    // Minutes are cut toward zero (2.5 gives 2, −2.5 gives −2) while they fit a 64-bit whole
    // number. From 2^63 up, including infinity, the summary shows 180. Below −2^63, −infinity and
    // NaN give 1, and −2^63 itself is kept.
    const std::pair<double, const char*> cases[] = {
        {30, "30"},
        {2.5, "2"},
        {0.4, "0"},
        {-2.5, "-2"},
        {9.2e18, "9200000000000000000"}, // still a 64-bit whole number
        {9223372036854775808.0, "180"},  // 2^63: one past the largest
        {1e300, "180"},
        {infinity, "180"},
        {-9223372036854775808.0, "-9223372036854775808"}, // the smallest 64-bit whole number
        {-1e19, "1"},
        {-infinity, "1"},
        {notANumber, "1"},
    };
    for (const auto& [minutes, shown] : cases)
        EXPECT_EQ(playlistSummary(5, minutes), QStringLiteral("5 videos \u00B7 changes every %1 min").arg(shown))
            << minutes;
    // The count goes in as it is, with no singular form.
    EXPECT_EQ(playlistSummary(1, 30), QStringLiteral("1 videos \u00B7 changes every 30 min"));
}

TEST(NowPlayingTexts, TheScrubberShowsTheDragElseTheTimeClampedToTheTrack)
{
    const struct {
        std::optional<double> scrub;
        double time;
        double duration;
        double progress;
    } cases[] = {
        {0.3, 5, 20, 0.3},   {std::nullopt, 5, 20, 0.25}, {std::nullopt, 21, 20, 1},  {std::nullopt, 5, 0, 0},
        {std::nullopt, 5, -3, 0}, {std::nullopt, notANumber, 20, 0}, {std::nullopt, 5, notANumber, 0}, {-0.2, 5, 20, 0},
        {1.4, 5, 20, 1},     {notANumber, 5, 20, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(transportProgress(c.scrub, c.time, c.duration), c.progress)
            << c.scrub.value_or(-99) << " " << c.time << " " << c.duration;

    const struct {
        double x;
        double width;
        double fraction;
    } points[] = {{50, 200, 0.25}, {-5, 200, 0}, {250, 200, 1}, {200, 200, 1}, {0.5, 0, 0.5}, {3, 0, 1}, {notANumber, 200, 0}};
    for (const auto& p : points)
        EXPECT_DOUBLE_EQ(scrubberFraction(p.x, p.width), p.fraction) << p.x << " of " << p.width;
}

TEST(NowPlayingTexts, SpeedMenuTicksTheStoredSpeedAndTakesAnUnknownOneAsNormal)
{
    const QStringList labels{"0.25×", "0.5×", "0.75×", "1×", "1.25×", "1.5×", "2×"};
    const struct {
        double stored;
        const char* current;
    } cases[] = {{1, "1×"}, {0.5, "0.5×"}, {2, "2×"}, {3, "1×"}, {0, "1×"}, {notANumber, "1×"}, {-1, "1×"}};
    for (const auto& c : cases) {
        EXPECT_EQ(speedMenuLabel(c.stored), QString(c.current)) << c.stored;
        QStringList shown;
        QStringList ticked;
        for (const SpeedChoice& choice : speedChoices(c.stored)) {
            shown << choice.label;
            if (choice.isCurrent)
                ticked << choice.label;
        }
        EXPECT_EQ(shown, labels);
        EXPECT_EQ(ticked, QStringList{c.current}) << c.stored;
    }
    QList<double> rates;
    for (const SpeedChoice& choice : speedChoices(1))
        rates << choice.rate;
    // The rates follow the labels' order, one for one.
    EXPECT_EQ(rates, (QList<double>{0.25, 0.5, 0.75, 1, 1.25, 1.5, 2}));
}

TEST(NowPlayingTexts, HeaderMuteAndMoodTexts)
{
    // When active, the name and the state are joined by an em dash; when not, the state text
    // stands alone.
    EXPECT_EQ(statusLine(true, QStringLiteral("Beach"), QStringLiteral("Paused")), QStringLiteral("Beach — Paused"));
    EXPECT_EQ(statusLine(false, QStringLiteral("Beach"), QStringLiteral("No wallpaper active")),
              QStringLiteral("No wallpaper active"));

    const struct {
        bool muted;
        double volume;
        const char* symbol;
    } mutes[] = {{true, 0.5, "speaker.slash.fill"},
                 {false, 0, "speaker.slash.fill"},
                 {false, 0.01, "speaker.wave.2.fill"},
                 {true, 0, "speaker.slash.fill"}};
    for (const auto& m : mutes)
        EXPECT_EQ(muteSymbol(m.muted, m.volume), QString(m.symbol)) << m.muted << " " << m.volume;

    // No matched mood reads Custom; the eight moods are named in allMoods order.
    EXPECT_EQ(moodName(std::nullopt), QStringLiteral("Custom"));
    QStringList names;
    for (MoodPreset mood : allMoods)
        names << moodName(mood);
    EXPECT_EQ(names, (QStringList{"Original", "Cinematic", "Dreamy", "Vibrant", "Noir", "Sunset", "Neon", "Minimal"}));
}
