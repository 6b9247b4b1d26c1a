// The texts beside the settings' sliders and pickers, and where a slider shows a stored value.
#include "platform/foundation/DateFormats.h"
#include "ui/settings/SettingsFormatters.h"

#include <gtest/gtest.h>
#include <limits>

using namespace dp;

namespace {

// NaN and infinity feed each formatter's rejection path.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// The em dash shown in place of a number a formatter won't print.
const QString noNumber = QStringLiteral("\u2014");

struct Case {
    double value;
    QString text;
};

// Runs each value through `format` and prints the value alongside a failing comparison.
void expectTexts(QString (*format)(double), const std::vector<Case>& cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(format(c.value), c.text) << c.value;
}

} // namespace

TEST(SettingsFormatters, PercentRoundsHalvesAwayFromZero)
{
    // Value × 100, halves away from zero: 0.005 gives 1% and -0.005 gives -1%, while ±0.004 give
    // 0% with no minus sign; non-finite values and 1e300 give the dash.
    expectTexts(percentDisplay, {{0.5, "50%"},     {1.5, "150%"},   {0.005, "1%"},     {0.745, "75%"},
                                 {0, "0%"},        {1, "100%"},     {0.2, "20%"},      {0.004, "0%"},
                                 {-0.004, "0%"},   {-0.005, "-1%"}, {-3, "-300%"},     {7, "700%"},
                                 {notANumber, noNumber},  {infinity, noNumber}, {-infinity, noNumber}, {1e300, noNumber}});
}

TEST(SettingsFormatters, MinutesAndIntegersTruncateTowardZero)
{
    // Truncation, not rounding: 29.9 gives 29 min and -1.5 gives -1 min.
    expectTexts(minutesDisplay, {{30, "30 min"}, {1, "1 min"}, {180, "180 min"}, {29.9, "29 min"}, {0.5, "0 min"},
                                 {-1.5, "-1 min"}, {notANumber, noNumber}, {infinity, noNumber}});
    // 9.2e18 is still printed in full, while ±1e300 give the dash; -0.5 truncates to "0" with no
    // sign.
    expectTexts(integerDisplay, {{12.9, "12"}, {12.7, "12"}, {0, "0"}, {-12.9, "-12"}, {-0.5, "0"}, {40, "40"},
                                 {9.2e18, "9200000000000000000"}, {1e300, noNumber}, {-1e300, noNumber},
                                 {notANumber, noNumber}, {-infinity, noNumber}});
}

TEST(SettingsFormatters, IdleDelayIsSecondsBelowAMinuteThenWholeMinutes)
{
    // Below 60 the seconds are truncated, so 59.9 gives 59 s; from 60 the whole minutes are
    // truncated, so 119 gives 1 min and 120 gives 2 min.
    expectTexts(idleDelayDisplay, {{10, "10 s"}, {50, "50 s"}, {59, "59 s"}, {59.9, "59 s"}, {60, "1 min"},
                                   {65, "1 min"}, {90, "1 min"}, {110, "1 min"}, {119, "1 min"}, {120, "2 min"},
                                   {600, "10 min"}, {-5, "-5 s"}, {notANumber, noNumber}, {infinity, noNumber},
                                   {-infinity, noNumber}, {1e300, noNumber}});
}

TEST(SettingsFormatters, HoursInTheLocalesShortTime)
{
    // The shared formats follow the process's locale; these name theirs.
    EXPECT_EQ(DateFormats("de_DE").hourStart(9), QStringLiteral("09:00"));
    // de_DE writes the hour two digits wide on a 24-hour clock; en_US below uses a 12-hour clock,
    // so 21 starts "9:00" and ends "PM", and 0 starts "12:00".
    EXPECT_EQ(DateFormats("de_DE").hourStart(0), QStringLiteral("00:00"));
    const QString evening = DateFormats("en_US").hourStart(21);
    EXPECT_TRUE(evening.startsWith(QStringLiteral("9:00"))) << evening.toStdString();
    EXPECT_TRUE(evening.endsWith(QStringLiteral("PM"))) << evening.toStdString();
    EXPECT_TRUE(DateFormats("en_US").hourStart(0).startsWith(QStringLiteral("12:00")));

    // Whatever the process's locale, each hour of the day shows its minutes as "00".
    for (qint64 hour = 0; hour < 24; ++hour)
        EXPECT_TRUE(hourLabel(hour).contains(QStringLiteral("00"))) << hour;
    // Outside 0 to 23 the label drops the locale and writes the number as it is, followed by
    // ":00".
    EXPECT_EQ(hourLabel(30), QStringLiteral("30:00")) << "no hour of a day: the plain form";
    EXPECT_EQ(hourLabel(-1), QStringLiteral("-1:00"));
}

TEST(SettingsFormatters, ASliderShowsAStoredValueOutsideItsRangeAtTheNearerEnd)
{
    struct Range {
        double value, from, to, shown;
    };
    // The shown position is clamped to [from, to]: 2 shows at 1.5, -3 at 0.2, infinities at their
    // nearer end, and NaN at `from`, here 10.
    for (const Range& r : std::vector<Range>{{0.7, 0.2, 1.5, 0.7},  {2, 0.2, 1.5, 1.5},  {-3, 0.2, 1.5, 0.2},
                                             {0.2, 0.2, 1.5, 0.2},  {1e300, 0, 1, 1},    {infinity, 0, 1, 1},
                                             {-infinity, 0, 1, 0},  {notANumber, 10, 600, 10}})
        EXPECT_EQ(sliderPosition(r.value, r.from, r.to), r.shown) << r.value;
}

TEST(SettingsFormatters, SteppedSlidersStoreWholeSteps)
{
    // Rounds to the nearest whole step of 10: 69.99999999999999 gives 70, 65 gives 70, 64.9 gives
    // 60.
    EXPECT_EQ(steppedValue(69.99999999999999, 10, 10), 70);
    EXPECT_EQ(steppedValue(65, 10, 10), 70);
    EXPECT_EQ(steppedValue(64.9, 10, 10), 60);
    EXPECT_EQ(steppedValue(1.4, 1, 1), 1);
    EXPECT_EQ(steppedValue(179.6, 1, 1), 180);
    // With 0 and 0 the value is stored as it came, 0.37.
    EXPECT_EQ(steppedValue(0.37, 0, 0), 0.37) << "no step: the value as it is";
}
