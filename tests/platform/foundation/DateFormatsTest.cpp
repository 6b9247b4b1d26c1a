#include "platform/foundation/DateFormats.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace dp {
namespace {

const Date evening = Date::fromDateTime(QDateTime(QDate(2024, 1, 9), QTime(21, 41, 30), QTimeZone::utc()));

TEST(DateFormatsTest, TheTimeHasNoDayPeriodAndNoBlanksInAnyLocale)
{
    struct Case {
        const char* locale;
        const char* time;
    };
    for (const Case c : {Case{"en_US", "9:41"}, Case{"ko_KR", "9:41"}, Case{"de_DE", "21:41"},
                         Case{"fr_FR", "21:41"}, Case{"en_GB", "21:41"}}) {
        DateFormats formats(c.locale, "UTC");
        EXPECT_EQ(formats.clockTime(evening), QString::fromUtf8(c.time)) << c.locale;
    }
}

TEST(DateFormatsTest, TheDateAndTimeFollowTheLocaleAndTheTimeZone)
{
    DateFormats english("en_US", "UTC");
    EXPECT_EQ(english.clockDate(evening), QStringLiteral("Tuesday, January 9"));
    DateFormats berlin("de_DE", "Europe/Berlin");
    EXPECT_EQ(berlin.clockTime(evening), QStringLiteral("22:41"));
    EXPECT_EQ(berlin.clockDate(evening), QStringLiteral("Dienstag, 9. Januar"));
}

TEST(DateFormatsTest, DayPeriodRemovalWithAndWithoutSymbols)
{
    struct Case {
        const char* time;
        const char* am;
        const char* pm;
        const char* result;
    };
    for (const Case c : {Case{"9:41\u202FPM", "AM", "PM", "9:41"}, Case{"AM 9:41 AM", "AM", "PM", "9:41"},
                         Case{"\u110B\u1169\u1112\u116E 9:41", "\u110B\u1169\u110C\u1165\u11AB", "\u110B\u1169\u1112\u116E", "9:41"},
                         Case{" 21:41 ", "", "", "21:41"}, Case{"21:41", "AM", "", "21:41"}}) {
        EXPECT_EQ(DateFormats::withoutDayPeriod(QString::fromUtf8(c.time), QString::fromUtf8(c.am),
                                                QString::fromUtf8(c.pm)),
                  QString::fromUtf8(c.result))
            << c.time;
    }
}

} // namespace
} // namespace dp
