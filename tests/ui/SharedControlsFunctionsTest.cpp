/*
 * Checks small helpers shared by the dashboard's controls. They cover the grid's column count and
 * width, playlist row numbers, mood symbols and names, the version strings and the symbols the
 * pages draw. Each check is a table or a few direct calls, with no window or engine.
 */
#include "engine/MoodPreset.h"
#include "ui/controls/AppInfo.h"
#include "ui/controls/ControlTexts.h"
#include "ui/controls/DashboardGrid.h"
#include "ui/controls/MoodLooks.h"
#include "ui/controls/SymbolTable.h"

#include <QCoreApplication>
#include <QSet>
#include <gtest/gtest.h>
#include <limits>

using namespace dp;

TEST(DashboardGrid, AsManyColumnsAsFitEachAtMost260)
{
    // As many 190-wide columns with 16-wide gaps as fit, at least one. Each is then (width − gaps)
    // / count, at most 260. For 818 that is (818 − 48) / 4 = 192.5. For 600, three would need 602,
    // so two give 292, held to 260. A negative or NaN width gives one column of width 0.
    const struct {
        double width;
        int count;
        double columnWidth;
    } cases[] = {
        {0, 1, 0},
        {150, 1, 150},           // narrower than one column: one, as wide as there is
        {190, 1, 190},
        {260, 1, 260},
        {300, 1, 260},           // one column, held to 260
        {395, 1, 260},
        {396, 2, 190},           // 2 × 190 + 16
        {500, 2, 242},
        {602, 3, 190},           // 3 × 190 + 2 × 16
        {600, 2, 260},           // (600 − 16) / 2 = 292, held to 260
        {808, 4, 190},           // 4 × 190 + 3 × 16
        {818, 4, 192.5},
        {1040, 5, 195.2},        // 5 × 190 + 4 × 16 = 1014
        {-10, 1, 0},
        {std::numeric_limits<double>::quiet_NaN(), 1, 0},
    };
    for (const auto& c : cases) {
        const GridColumns columns = dashboardGridColumns(c.width);
        EXPECT_EQ(columns.count, c.count) << c.width;
        EXPECT_NEAR(columns.width, c.columnWidth, 1e-9) << c.width;
    }
}

TEST(PlaylistRow, NumbersHaveAtLeastTwoDigits)
{
    // The zero-based index is shown one-based, padded to two digits.
    const std::pair<qint64, const char*> cases[] = {{0, "01"}, {8, "09"}, {9, "10"}, {98, "99"}, {99, "100"}};
    for (const auto& [index, text] : cases)
        EXPECT_EQ(playlistRowNumber(index), QString(text)) << index;
}

TEST(MoodChip, EveryMoodHasItsOwnSymbolFromTheTable)
{
    QSet<QString> symbols;
    for (MoodPreset mood : allMoods) {
        const QString symbol = moodSymbolName(mood);
        EXPECT_TRUE(SymbolTable::glyph(symbol)) << symbol.toStdString();
        symbols.insert(symbol);
    }
    // Eight moods, eight different symbol names.
    EXPECT_EQ(symbols.size(), 8) << "the neon tile's symbol is distinct from the seven others";
    EXPECT_EQ(moodSymbolName(MoodPreset::dreamy), QString("cloud.moon.fill"));

    Moods moods;
    EXPECT_EQ(Moods::names(), (QStringList{"Original", "Cinematic", "Dreamy", "Vibrant", "Noir", "Sunset", "Neon",
                                            "Minimal"}));
    EXPECT_EQ(moods.symbol("Noir"), QString("circle.lefthalf.filled"));
    // Lookup by mood name is case-sensitive: "noir" finds nothing.
    EXPECT_TRUE(moods.symbol("noir").isEmpty());
}

TEST(AppInfo, TheVersionComesFromTheBuildOr30)
{
    const QString before = QCoreApplication::applicationVersion();
    // An empty application version makes the helper answer 3.0.
    QCoreApplication::setApplicationVersion(QString());
    EXPECT_EQ(appVersionString(), QString("3.0"));
    QCoreApplication::setApplicationVersion("4.2.1");
    EXPECT_EQ(appVersionString(), QString("4.2.1"));
    EXPECT_EQ(appBuildString(), QString("1"));
    // Restores the version so later tests in the same process see it unchanged.
    QCoreApplication::setApplicationVersion(before);
}

TEST(SymbolTable, EveryDashboardSymbolHasAGlyph)
{
    // The names the dashboard, gallery and settings pages draw, including the choices left open: the neon tile,
    // the celebrity category and the Playback tab.
    for (const char* name :
         {"play.circle.fill", "sparkles.tv.fill", "square.grid.2x2.fill", "clock.fill", "heart.fill", "gearshape.fill",
          "pause.fill", "play.fill", "folder.badge.plus", "heart", "power", "exclamationmark.triangle.fill", "xmark",
          "video.badge.plus", "backward.fill", "forward.fill", "speaker.slash.fill", "speaker.wave.2.fill",
          "checkmark", "display", "aspectratio", "gauge.with.needle", "rectangle.on.rectangle", "sparkles", "film",
          "cloud.moon.fill", "paintpalette.fill", "circle.lefthalf.filled", "sun.haze.fill", "bolt.fill",
          "square.dashed", "film.stack", "plus", "clock", "trash", "leaf.fill", "car.fill", "star.fill",
          "flag.checkered", "chevron.left", "chevron.right", "info.circle", "gearshape", "play.rectangle.fill",
          "paintbrush", "clock.arrow.2.circlepath", "questionmark.folder"})
        EXPECT_TRUE(SymbolTable::glyph(QString::fromLatin1(name))) << name;
}
