#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace dp {

// The texts beside the settings' sliders and pickers. A value that has no whole number (not finite, or beyond what
// 64 bits hold, as a hand-edited settings file may give) reads as an em dash instead of digits.

// The fraction as a whole percentage, halves away from zero: 0.5 → "50%", 0.005 → "1%".
QString percentDisplay(double fraction);
// Whole minutes, truncated toward zero: 30 → "30 min".
QString minutesDisplay(double minutes);
// The number truncated toward zero: 12.9 → "12".
QString integerDisplay(double value);
// Below a minute whole seconds ("10 s"), from a minute on whole minutes ("1 min" for 60 to 119).
QString idleDelayDisplay(double seconds);
// An hour of the day (0…23) at minute 0 in the locale's short time ("9:00 AM", "09:00"); "H:00" when the
// locale's format gives nothing.
QString hourLabel(qint64 hour);

// The whole number of `value` truncated toward zero, when it has one that 64 bits hold.
std::optional<qint64> truncatedWholeNumber(double value);
// Where a slider over [from, to] shows `value`: the value itself inside the range, else the nearer end (the lower
// one for a value that is no number).
double sliderPosition(double value, double from, double to);
// The step of a stepped slider nearest to `value`: `from` plus a whole number of steps, so that the stored value
// carries no rounding error of the slider's arithmetic.
double steppedValue(double value, double from, double step);

// The same for QML: SettingsFormats.percent(v), …
class SettingsFormats : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QString percent(double value) const { return percentDisplay(value); }
    Q_INVOKABLE QString minutes(double value) const { return minutesDisplay(value); }
    Q_INVOKABLE QString integer(double value) const { return integerDisplay(value); }
    Q_INVOKABLE QString idleDelay(double value) const { return idleDelayDisplay(value); }
    Q_INVOKABLE QString hour(qint64 hour) const { return hourLabel(hour); }
    Q_INVOKABLE double sliderPosition(double value, double from, double to) const
    {
        return dp::sliderPosition(value, from, to);
    }
    Q_INVOKABLE double stepped(double value, double from, double step) const
    {
        return steppedValue(value, from, step);
    }
};

} // namespace dp
