#include "platform/foundation/DateFormats.h"

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace dp {

namespace {

QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

UDate toUDate(Date date)
{
    return (date.referenceSeconds() + kReferenceEpochOffset) * 1000.0;
}

std::unique_ptr<icu::SimpleDateFormat> makeFormat(const icu::Locale& locale, const char* skeleton,
                                                  const QByteArray& timeZone)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString pattern;
    if (U_SUCCESS(status))
        pattern = generator->getBestPattern(icu::UnicodeString(skeleton), status);
    if (U_FAILURE(status))
        pattern = icu::UnicodeString(skeleton);
    status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status))
        return nullptr;
    if (!timeZone.isEmpty())
        format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone.constData())));
    return format;
}

} // namespace

struct DateFormats::Formatters {
    std::unique_ptr<icu::SimpleDateFormat> time;
    std::unique_ptr<icu::SimpleDateFormat> date;
    // The short time style, in UTC: an hour of a day without a date has no daylight-saving gaps.
    std::unique_ptr<icu::DateFormat> shortTime;
    QString amSymbol;
    QString pmSymbol;
};

DateFormats::DateFormats(const QByteArray& locale, const QByteArray& timeZone)
    : formatters_(std::make_unique<Formatters>())
{
    const icu::Locale chosen = locale.isEmpty() ? icu::Locale::getDefault() : icu::Locale(locale.constData());
    formatters_->time = makeFormat(chosen, "jmm", timeZone);
    formatters_->date = makeFormat(chosen, "EEEEdMMMM", timeZone);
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
    static DateFormats formats;
    return formats;
}

QString DateFormats::clockTime(Date date) const
{
    if (!formatters_->time)
        return {};
    icu::UnicodeString text;
    formatters_->time->format(toUDate(date), text);
    return withoutDayPeriod(toQString(text), formatters_->amSymbol, formatters_->pmSymbol);
}

QString DateFormats::withoutDayPeriod(QString time, const QString& amSymbol, const QString& pmSymbol)
{
    // An empty symbol would match everywhere: a locale without one has nothing to remove.
    if (!amSymbol.isEmpty())
        time.remove(amSymbol);
    if (!pmSymbol.isEmpty())
        time.remove(pmSymbol);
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

QString DateFormats::hourStart(int hour) const
{
    if (!formatters_->shortTime)
        return {};
    icu::UnicodeString text;
    formatters_->shortTime->format(hour * 3600.0 * 1000.0, text);
    return toQString(text);
}

} // namespace dp
