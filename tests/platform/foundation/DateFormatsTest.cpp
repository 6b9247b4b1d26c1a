/*
 * Exercises DateFormats and the free functions relativeOffset and nextRelativeOffsetChange against
 * fixed moments. The clock tests build a DateFormats from a locale and a zone name and compare the
 * text it gives. The relative tests compare the signed unit and count for a date seen from a
 * reference moment. The change tests check that nextRelativeOffsetChange always lies ahead of the
 * reference and never beyond the first sampled moment at which relativeOffset's answer differs.
 * utcDate builds the moments compactly.
 */
#include "platform/foundation/DateFormats.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace dp {
namespace {

// 21:41:30 UTC on a Tuesday; the expected texts drop the 30 seconds, so clockTime shows whole
// minutes only.
const Date evening = Date::fromDateTime(QDateTime(QDate(2024, 1, 9), QTime(21, 41, 30), QTimeZone::utc()));

TEST(DateFormatsTest, TheTimeHasNoDayPeriodAndNoBlanksInAnyLocale)
{
    struct Case {
        const char* locale;
        const char* time;
    };
    // Twelve-hour locales lose their day period, so en_US and ko_KR give 9:41 rather than a PM
    // form, while 24-hour locales keep 21:41.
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
    // Berlin is an hour ahead of UTC in January, so the same moment reads 22:41 there.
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
    // The cases cover a symbol after a narrow no-break space, the symbol on both sides, symbols
    // given as escaped characters, empty symbols where only the surrounding blanks go, and an
    // empty PM symbol that must not match anything.
    for (const Case c : {Case{"9:41\u202FPM", "AM", "PM", "9:41"}, Case{"AM 9:41 AM", "AM", "PM", "9:41"},
                         Case{"\u110B\u1169\u1112\u116E 9:41", "\u110B\u1169\u110C\u1165\u11AB", "\u110B\u1169\u1112\u116E", "9:41"},
                         Case{" 21:41 ", "", "", "21:41"}, Case{"21:41", "AM", "", "21:41"}}) {
        EXPECT_EQ(DateFormats::withoutDayPeriod(QString::fromUtf8(c.time), QString::fromUtf8(c.am),
                                                QString::fromUtf8(c.pm)),
                  QString::fromUtf8(c.result))
            << c.time;
    }
}

// Builds a UTC moment; the hour defaults to 12 and the minute and second to 0.
Date utcDate(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc()));
}

TEST(DateFormatsTest, RelativeOffsetsTakeTheLargestCalendarUnit)
{
    using Unit = RelativeOffset::Unit;
    // Each expectation is a signed count of the largest unit that fits: negative for the past and
    // positive for the future. Counts are cut toward zero, so -0.4 s gives 0 seconds and -3599 s
    // gives -59 minutes.
    const Date now = utcDate(2024, 3, 31, 12);
    struct Case {
        Date date;
        RelativeOffset offset;
    };
    for (const Case& c : {
             // Worked examples: 13:00 on the 30th is 23 hours back, not a day. 29 February is one
             // month before 31 March. 1 April 2023 is 11 months back because the twelfth month is
             // not complete, and two years back on the same day is -2 years.
             Case{now, {Unit::second, 0}},
             Case{now.addingSeconds(-0.4), {Unit::second, 0}},
             Case{now.addingSeconds(-59), {Unit::second, -59}},
             Case{now.addingSeconds(-60), {Unit::minute, -1}},
             Case{now.addingSeconds(-3599), {Unit::minute, -59}},
             Case{now.addingSeconds(-2 * 3600 - 5), {Unit::hour, -2}},
             Case{utcDate(2024, 3, 30, 13), {Unit::hour, -23}}, // yesterday by the calendar, but not a whole day
             Case{utcDate(2024, 3, 30, 12), {Unit::day, -1}},
             Case{utcDate(2024, 3, 28, 11), {Unit::day, -3}},
             Case{utcDate(2024, 3, 24, 12), {Unit::week, -1}},
             Case{utcDate(2024, 3, 10, 12), {Unit::week, -3}},
             Case{utcDate(2024, 2, 29, 12), {Unit::month, -1}},
             Case{utcDate(2023, 4, 1, 12), {Unit::month, -11}},
             Case{utcDate(2022, 3, 31, 12), {Unit::year, -2}},
             Case{now.addingSeconds(2 * 3600), {Unit::hour, 2}},
             Case{utcDate(2024, 4, 3, 12), {Unit::day, 3}},
         })
        EXPECT_EQ(relativeOffset(c.date, now, QTimeZone::utc()), c.offset) << c.date.toDateTime().toString(Qt::ISODate).toStdString();
}

TEST(DateFormatsTest, RelativeOffsetsCountDaysInTheLocalCalendar)
{
    // 23:30 on the 9th to 00:30 on the 11th in Berlin is one whole day and an hour.
    const QTimeZone berlin("Europe/Berlin");
    const Date reference = Date::fromDateTime(QDateTime(QDate(2024, 1, 11), QTime(0, 30), berlin));
    const Date date = Date::fromDateTime(QDateTime(QDate(2024, 1, 9), QTime(23, 30), berlin));
    // The dates carry labels two days apart, but only 25 hours pass between them, and -1 shows
    // that whole days are counted rather than the difference in labels.
    EXPECT_EQ(relativeOffset(date, reference, berlin), (RelativeOffset{RelativeOffset::Unit::day, -1}));
}

TEST(DateFormatsTest, TheNextPossibleChangeOfAnOffsetIsAWholeStepOnFromTheDate)
{
    // The quarter second in the date shows that steps are measured from the date itself, not from
    // whole clock seconds.
    const Date date = Date::fromReferenceSeconds(800'000'000.25);
    struct Case {
        double after; // seconds from the date
        double next;
    };
    // Traced: a reference 61.5 s after the date shows 1 minute until 120 s. At 3600 s the next
    // change is 4500, a quarter hour on. With the reference before the date, the change comes
    // 0.001 s after the remaining time crosses a whole step, so -90 gives -59.999.
    for (const Case& c : {
             // Within a minute each second, within an hour each minute, beyond each quarter hour.
             Case{0, 1},
             Case{0.5, 1},
             Case{58.75, 59},
             Case{59, 60},
             Case{60, 120},
             Case{61.5, 120},
             Case{3599, 3600},
             Case{3600, 4500},
             Case{5 * 86400 + 1, 5 * 86400 + 900},
             // Ahead of the date, just after each whole step before it.
             Case{-0.5, 0.001},
             Case{-1, -0.999},
             Case{-1.5, -0.999},
             Case{-60, -59.999},
             Case{-90, -59.999},
             Case{-3600, -3599.999},
             Case{-3600.5, -3599.999},
             Case{-7200, -7199.999},
             Case{-7300, -7199.999},
         }) {
        // next is measured back from the date, and the 1e-6 tolerance absorbs floating error from
        // the fractional date.
        const Date next = nextRelativeOffsetChange(date, date.addingSeconds(c.after));
        EXPECT_NEAR(next.secondsSince(date), c.next, 1e-6) << c.after;
    }
}

// Between a moment and the next possible change the offset stays as it is, in zones whose days are not all as long
// and whose offsets are not whole hours.
TEST(DateFormatsTest, NoOffsetChangesBeforeItsNextPossibleChange)
{
    struct Case {
        const char* zone;
        Date date;
    };
    for (const Case& c : {
             Case{"UTC", utcDate(2024, 2, 28, 10, 17, 13)},
             Case{"Europe/Berlin", utcDate(2024, 3, 30, 20, 17, 13)},      // a day an hour short
             Case{"Australia/Lord_Howe", utcDate(2024, 4, 6, 0, 47, 13)},  // half an hour long
             Case{"Antarctica/Troll", utcDate(2024, 3, 30, 1, 17, 13)},    // two hours short
             Case{"Asia/Kathmandu", utcDate(2024, 3, 29, 7, 2, 13)},       // 5 h 45 from UTC
         }) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        // The extra 0.375 s keeps the date off whole seconds, so the sampled references never line
        // up with it exactly.
        const Date date = c.date.addingSeconds(0.375);
        // A second at a time around the date, then a minute at a time for two days.
        Date before = date.addingSeconds(-120);
        RelativeOffset shown = relativeOffset(date, before, zone);
        while (before < date.addingSeconds(2 * 86400)) {
            const Date after = before.addingSeconds(before < date.addingSeconds(120) ? 1 : 60);
            const RelativeOffset now = relativeOffset(date, after, zone);
            const Date next = nextRelativeOffsetChange(date, before);
            // Each predicted change must lie strictly ahead of the reference it was asked about.
            ASSERT_GT(next, before);
            // When the offset differs at the next sample, the predicted change must have come no
            // later than that sample.
            if (now != shown) {
                ASSERT_LE(next, after) << c.zone << " " << after.secondsSince(date);
            }
            before = after;
            shown = now;
        }
    }
}

TEST(DateFormatsTest, RelativeDatesAreTheLocalesWordsWithItsNames)
{
    const Date now = utcDate(2024, 3, 31, 12);
    DateFormats english("en_US", "UTC");
    struct Case {
        Date date;
        const char* text;
    };
    for (const Case& c : {
             // The English words come from the locale: 0 is now, -1 day is yesterday, -1 week is
             // last week, +1 day is tomorrow. 9:00 on the 30th is 27 hours back, which is still
             // one day.
             Case{now, "now"},
             Case{now.addingSeconds(-5 * 60), "5 minutes ago"},
             Case{now.addingSeconds(-3600), "1 hour ago"},
             Case{utcDate(2024, 3, 30, 9), "yesterday"},
             Case{utcDate(2024, 3, 28, 12), "3 days ago"},
             Case{utcDate(2024, 3, 22, 12), "last week"},
             Case{utcDate(2024, 3, 10, 12), "3 weeks ago"},
             Case{utcDate(2024, 2, 20, 12), "last month"},
             Case{utcDate(2021, 5, 2, 12), "2 years ago"},
             Case{now.addingSeconds(2 * 3600 + 10), "in 2 hours"},
             Case{utcDate(2024, 4, 1, 12), "tomorrow"},
         })
        EXPECT_EQ(english.relativeDate(c.date, now), QString::fromUtf8(c.text)) << c.text;

    // The same offsets are worded by the German locale.
    DateFormats german("de_DE", "UTC");
    EXPECT_EQ(german.relativeDate(utcDate(2024, 3, 30, 12), now), QStringLiteral("gestern"));
    EXPECT_EQ(german.relativeDate(utcDate(2024, 3, 28, 12), now), QStringLiteral("vor 3 Tagen"));
}

} // namespace
} // namespace dp
