#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <QTimeZone>
#include <memory>

namespace dp {

// How far a date lies from a reference date, in the largest calendar unit that is not zero: 3 days, 1 week,
// 2 hours. `value` is negative for a date before the reference. Seconds when every unit is zero (value 0).
struct RelativeOffset {
    enum class Unit { year, month, week, day, hour, minute, second };
    Unit unit = Unit::second;
    qint64 value = 0;

    friend bool operator==(const RelativeOffset&, const RelativeOffset&) = default;
};

// The offset of `date` from `reference`, counted in the calendar of `zone`: whole years, then months, then days
// (7 of them a week), then hours, minutes and seconds of the rest.
RelativeOffset relativeOffset(Date date, Date reference, const QTimeZone& zone);

// The first moment after `after` at which relativeOffset(date, ·) can differ from what it is at `after`; before it,
// the offset stays. Worked out from the two dates alone, without calendar work: within a minute of the date the
// offset changes by the second, within an hour by the minute, and further away only at whole hours from the date
// or where its time of day comes round again, which fall on quarter hours from it (zones differ from UTC, and
// change their offsets, by whole quarter hours).
Date nextRelativeOffsetChange(Date date, Date after);

// The overlay clock's texts, from the locale's own patterns for the skeletons "jmm" (hour in the locale's 12- or
// 24-hour style, and minutes) and "EEEEdMMMM" (weekday, day, full month name). Main thread only.
class DateFormats {
public:
    // For an ICU locale id ("en_US"; empty for the process's locale) and an IANA time zone ("Europe/Paris";
    // empty for the system's).
    explicit DateFormats(const QByteArray& locale = {}, const QByteArray& timeZone = {});
    ~DateFormats();
    DateFormats(const DateFormats&) = delete;
    DateFormats& operator=(const DateFormats&) = delete;

    // The formats of the process's locale and time zone, made on first use and shared.
    static DateFormats& shared();

    // The time without the locale's AM and PM symbols and without blanks at either end: "9:41", "21:41".
    QString clockTime(Date date) const;
    // The date, e.g. "Tuesday 9 January" or "Tuesday, January 9".
    QString clockDate(Date date) const;
    // The start of an hour of the day (0…23) in the locale's short time style, e.g. "9:00 AM" or "09:00"; empty
    // when the locale gives no format.
    QString hourStart(int hour) const;

    // `date` relative to `now` in words of the locale, long form, with the locale's names where it has them, as
    // said in the middle of a sentence: "3 days ago", "yesterday", "last week", "in 2 hours", "now".
    QString relativeDate(Date date, Date now) const;

    // A time text without every occurrence of the AM symbol, then of the PM symbol (an empty symbol removes
    // nothing), trimmed of blanks at both ends.
    static QString withoutDayPeriod(QString time, const QString& amSymbol, const QString& pmSymbol);

private:
    struct Formatters;
    std::unique_ptr<Formatters> formatters_;
};

} // namespace dp
