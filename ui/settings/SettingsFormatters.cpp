/*
 * Turns settings values into the texts beside sliders and pickers, and places and snaps slider
 * values. Every numeric text passes through wholeNumberText, which shows an em dash when
 * truncatedWholeNumber finds no 64-bit whole number. The slider helpers clamp and snap values
 * without formatting them.
 */
#include "ui/settings/SettingsFormatters.h"

#include "platform/foundation/DateFormats.h"

#include <cmath>

namespace dp {

namespace {

// The text of a value with no whole number.
const QString noNumber = QStringLiteral("\u2014");

QString wholeNumberText(double value, const QString& unit)
{
    const std::optional<qint64> whole = truncatedWholeNumber(value);
    return whole ? QString::number(*whole) + unit : noNumber;
}

} // namespace

std::optional<qint64> truncatedWholeNumber(double value)
{
    // 2^63 is exactly representable; every double below it in magnitude truncates into 64 bits.
    constexpr double limit = 9223372036854775808.0;
    const double whole = std::trunc(value);
    // NaN and infinities fail isfinite. Exactly 2^63 is excluded because qint64 tops out one below
    // it, but -2^63 fits.
    if (!std::isfinite(whole) || whole >= limit || whole < -limit)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

QString percentDisplay(double fraction)
{
    // Rounding happens before truncation, so 0.125 becomes 12.5, then 13, then "13%".
    return wholeNumberText(std::round(fraction * 100), QStringLiteral("%"));
}

QString minutesDisplay(double minutes)
{
    return wholeNumberText(minutes, QStringLiteral(" min"));
}

QString integerDisplay(double value)
{
    return wholeNumberText(value, QString());
}

QString idleDelayDisplay(double seconds)
{
    if (seconds < 60)
        return wholeNumberText(seconds, QStringLiteral(" s"));
    // From a minute on the value is divided and then truncated: 90 s gives 1.5 and so "1 min".
    return wholeNumberText(seconds / 60, QStringLiteral(" min"));
}

QString hourLabel(qint64 hour)
{
    if (hour >= 0 && hour <= 23) {
        const QString text = DateFormats::shared().hourStart(static_cast<int>(hour));
        // An empty locale text, or an hour outside 0…23 such as 25, falls back to "25:00".
        if (!text.isEmpty())
            return text;
    }
    return QString::number(hour) + QStringLiteral(":00");
}

double sliderPosition(double value, double from, double to)
{
    // NaN fails every comparison, so it needs its own test. Without it, NaN would pass through
    // unchanged.
    if (std::isnan(value) || value < from)
        return from;
    return value > to ? to : value;
}

double steppedValue(double value, double from, double step)
{
    // A zero, negative or NaN step leaves the value unchanged. With from 0 and step 0.05, a value
    // of 0.1234 gives round(2.468) = 2 steps, which is 0.1.
    if (!(step > 0))
        return value;
    return from + std::round((value - from) / step) * step;
}

} // namespace dp
