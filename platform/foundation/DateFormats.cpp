/*
 * Builds the overlay clock's texts with ICU. The constructor makes a pattern-based time formatter
 * and date formatter, a relative formatter and a short-time formatter, and reads the locale's AM
 * and PM symbols, all kept in Formatters. Each text method returns an empty string when its
 * formatter could not be made. relativeOffset picks the largest nonzero calendar unit between two
 * dates, and relativeDate passes that unit to the relative formatter; nextRelativeOffsetChange
 * gives the moment that choice can next change.
 */
#include "platform/foundation/DateFormats.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace dp {

namespace {

QString toQString(const icu::UnicodeString& text)
{
    // Copies the buffer directly, since ICU's UChar and QChar are both 16-bit code units.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

UDate toUDate(Date date)
{
    // ICU's UDate is milliseconds since the Unix epoch as a double, so fractions of a millisecond
    // survive.
    return (date.referenceSeconds() + kReferenceEpochOffset) * 1000.0;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::Locale& locale, const char* skeleton,
                                                  const QByteArray& timeZone)
{
    UErrorCode status = U_ZERO_ERROR;
    // Asks for the locale's best pattern for the skeleton; if the generator or the lookup fails,
    // the skeleton text itself is tried as the pattern.
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString pattern;
    if (U_SUCCESS(status))
        pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        pattern = icu::UnicodeString(skeleton);
    // Reset because an ICU call given a status that already holds a failure does nothing.
    status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // An empty zone name keeps the formatter's default zone; adoptTimeZone takes ownership of the
    // zone it is given.
    if (!timeZone.isEmpty())
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone.constData())));
    return format;
}

URelativeDateTimeUnit icuUnit(RelativeOffset::Unit unit)
{
    switch (unit) {
    case RelativeOffset::Unit::year: return UDAT_REL_UNIT_YEAR;
    case RelativeOffset::Unit::month: return UDAT_REL_UNIT_MONTH;
    case RelativeOffset::Unit::week: return UDAT_REL_UNIT_WEEK;
    case RelativeOffset::Unit::day: return UDAT_REL_UNIT_DAY;
    case RelativeOffset::Unit::hour: return UDAT_REL_UNIT_HOUR;
    case RelativeOffset::Unit::minute: return UDAT_REL_UNIT_MINUTE;
    // Seconds, and any value outside the enum, map to the second unit.
    case RelativeOffset::Unit::second: break;
    }
    return UDAT_REL_UNIT_SECOND;
}

QTimeZone zoneNamed(const QByteArray& timeZone)
{
    // An empty or unknown name falls back to the system zone.
    if (!timeZone.isEmpty()) {
        QTimeZone zone(timeZone);
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}

} // namespace

RelativeOffset relativeOffset(Date date, Date reference, const QTimeZone& zone)
{
    // Counts from the earlier date to the later one, so every count is nonnegative, and applies
    // the sign at the end; equal dates count as not past.
    const bool past = date < reference;
    const QDateTime from = (past ? date : reference).toDateTime().toTimeZone(zone);
    const QDateTime to = (past ? reference : date).toDateTime().toTimeZone(zone);
    const int sign = past ? -1 : 1;
    // An invalid date gives the default offset, zero seconds.
    if (!from.isValid() || !to.isValid())
        return {};

    // Whole years, then whole months, counted on the calendar as a person would (Jan 31 + 1 month is the last day
    // of February); what remains is whole days and then the time of day.
    qint64 years = to.date().year() - from.date().year();
    // The plain year difference overshoots by one when the later month and day come first:
    // 2023-11-05 to 2024-03-01 gives 1, but 2024-11-05 lies past the end, so it drops to 0.
    if (years > 0 && from.addYears(int(years)) > to)
        --years;
    QDateTime cursor = from.addYears(int(years));
    // Continuing the example, cursor 2023-11-05 gives 12*1+3-11 = 4 months; 2024-03-05 lies past
    // 2024-03-01, so it drops to 3.
    qint64 months = (to.date().year() - cursor.date().year()) * 12 + to.date().month() - cursor.date().month();
    if (months > 0 && cursor.addMonths(int(months)) > to)
        --months;
    cursor = cursor.addMonths(int(months));
    // daysTo counts calendar dates, so a later time of day on the cursor can make it one too many,
    // which the check removes. In the example, 2024-02-05 to 2024-03-01 is 25 days.
    qint64 days = cursor.daysTo(to);
    if (days > 0 && cursor.addDays(days) > to)
        --days;
    cursor = cursor.addDays(days);
    const qint64 seconds = cursor.secsTo(to);

    // The largest nonzero unit wins: 0 years, 3 months and 25 days gives 3 months, negated when
    // the date is the earlier one. Days and seconds are floored into weeks, hours and minutes, so
    // 25 days alone would give 3 weeks.
    if (years != 0)
        return {RelativeOffset::Unit::year, sign * years};
    if (months != 0)
        return {RelativeOffset::Unit::month, sign * months};
    if (days >= 7)
        return {RelativeOffset::Unit::week, sign * (days / 7)};
    if (days != 0)
        return {RelativeOffset::Unit::day, sign * days};
    if (seconds >= 3600)
        return {RelativeOffset::Unit::hour, sign * (seconds / 3600)};
    if (seconds >= 60)
        return {RelativeOffset::Unit::minute, sign * (seconds / 60)};
    return {RelativeOffset::Unit::second, sign * seconds};
}

Date nextRelativeOffsetChange(Date date, Date after)
{
    // In the whole milliseconds the offset is counted in.
    constexpr qint64 second = 1000;
    constexpr qint64 minute = 60 * second;
    constexpr qint64 hour = 60 * minute;
    constexpr qint64 quarterHour = 15 * minute;
    // Both dates go through whole milliseconds, the same truncation toDateTime applies before
    // relativeOffset sees them.
    const qint64 from = date.millisecondsSinceEpoch();
    const qint64 elapsed = after.millisecondsSinceEpoch() - from;
    if (elapsed >= 0) {
        // Counting up from the date: the offset grows at each whole step.
        const qint64 step = elapsed < minute ? second : elapsed < hour ? minute : quarterHour;
        // Example: 90 s after the date the step is a minute, and 90000/60000 = 1 gives the next
        // change at (1+1)*60000 = 120000 ms from the date.
        return Date::fromMillisecondsSinceEpoch(from + (elapsed / step + 1) * step);
    }
    // Counting down to a date ahead: the offset shrinks as soon as less than a whole step is left.
    const qint64 ahead = -elapsed;
    const qint64 step = ahead < minute ? second : ahead <= hour ? minute : quarterHour;
    // Example: 90 s ahead the step is a minute, so the change lands 60000 ms before the date plus
    // 1 ms, when only 59999 ms remain and the count falls from 1 minute to seconds.
    return Date::fromMillisecondsSinceEpoch(from - ahead / step * step + 1);
}

// The ICU objects and derived values a DateFormats owns; any formatter pointer may be null when
// ICU could not make it.
struct DateFormats::Formatters {
    std::unique_ptr<icu::SimpleDateFormat> time;
    std::unique_ptr<icu::SimpleDateFormat> date;
    std::unique_ptr<icu::RelativeDateTimeFormatter> relative;
    QTimeZone zone;
    // The short time style, in UTC: an hour of a day without a date has no daylight-saving gaps.
    std::unique_ptr<icu::DateFormat> shortTime;
    // Taken from the time format; both stay empty when that format is missing or has fewer than
    // two symbols, and then clockTime removes nothing.
    QString amSymbol;
    QString pmSymbol;
};

DateFormats::DateFormats(const QByteArray& locale, const QByteArray& timeZone)
    : formatters_(std::make_unique<Formatters>())
{
    // An empty id uses ICU's default locale.
    const icu::Locale chosen = locale.isEmpty() ? icu::Locale::getDefault() : icu::Locale(locale.constData());
    formatters_->time = makeFormat(chosen, "jmm", timeZone);
    formatters_->date = makeFormat(chosen, "EEEEdMMMM", timeZone);
    UErrorCode status = U_ZERO_ERROR;
    // With no number format given, ICU uses the locale's own; on failure relative is reset, so
    // relativeDate returns an empty string.
    formatters_->relative = std::make_unique<icu::RelativeDateTimeFormatter>(
        chosen, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_FOR_MIDDLE_OF_SENTENCE, status);
    if (U_FAILURE(status))
        formatters_->relative.reset();
    // Kept as a Qt zone because relativeOffset counts calendar units with QDateTime.
    formatters_->zone = zoneNamed(timeZone);
    formatters_->shortTime.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, chosen));
    if (formatters_->shortTime)
        formatters_->shortTime->setTimeZone(*icu::TimeZone::getGMT());
    if (formatters_->time) {
        int count = 0;
        const icu::UnicodeString* symbols = formatters_->time->getDateFormatSymbols()->getAmPmStrings(count);
        if (symbols && count >= 2) {
            formatters_->amSymbol = toQString(symbols[0]);
            formatters_->pmSymbol = toQString(symbols[1]);
        }
    }
}

DateFormats::~DateFormats() = default;

DateFormats& DateFormats::shared()
{
    // Made on the first call and kept until the process exits.
    static DateFormats formats;
    return formats;
}

QString DateFormats::clockTime(Date date) const
{
    if (!formatters_->time)
        return {};
    icu::UnicodeString text;
    formatters_->time->format(toUDate(date), text);
    // Removing the day-period symbols turns a 12-hour locale's "9:41 AM" into "9:41".
    return withoutDayPeriod(toQString(text), formatters_->amSymbol, formatters_->pmSymbol);
}

QString DateFormats::withoutDayPeriod(QString time, const QString& amSymbol, const QString& pmSymbol)
{
    // An empty symbol would match everywhere: a locale without one has nothing to remove.
    if (!amSymbol.isEmpty())
        time.remove(amSymbol);
    if (!pmSymbol.isEmpty())
        time.remove(pmSymbol);
    // Trimming drops the blank left where a symbol stood at either end.
    return time.trimmed();
}

QString DateFormats::clockDate(Date date) const
{
    if (!formatters_->date)
        return {};
    icu::UnicodeString text;
    formatters_->date->format(toUDate(date), text);
    return toQString(text);
}

QString DateFormats::relativeDate(Date date, Date now) const
{
    if (!formatters_->relative)
        return {};
    // Only the largest unit is passed, so a date 3 months and 25 days back reads as "3 months
    // ago".
    const RelativeOffset offset = relativeOffset(date, now, formatters_->zone);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    // The unit-and-offset form gives the locale's names ("yesterday", "last week", "now") where it has them.
    formatters_->relative->format(double(offset.value), icuUnit(offset.unit), text, status);
    // A failure leaves status set and gives an empty string.
    return U_SUCCESS(status) ? toQString(text) : QString();
}

QString DateFormats::hourStart(int hour) const
{
    if (!formatters_->shortTime)
        return {};
    icu::UnicodeString text;
    // Hour 9 becomes 32,400,000 ms after the epoch, which the UTC formatter shows as the locale's
    // 9:00.
    formatters_->shortTime->format(hour * 3600.0 * 1000.0, text);
    return toQString(text);
}

} // namespace dp
