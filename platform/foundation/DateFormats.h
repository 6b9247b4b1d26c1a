#pragma once

#include "platform/foundation/Date.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace dp {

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

    // A time text without every occurrence of the AM symbol, then of the PM symbol (an empty symbol removes
    // nothing), trimmed of blanks at both ends.
    static QString withoutDayPeriod(QString time, const QString& amSymbol, const QString& pmSymbol);

private:
    struct Formatters;
    std::unique_ptr<Formatters> formatters_;
};

} // namespace dp
