#pragma once

#include <QDateTime>
#include <compare>

namespace dp {

// A point in time as seconds since 2001-01-01 00:00:00 UTC, with fraction: the stored form of every date.
class Date {
public:
    constexpr Date() = default;
    static constexpr Date fromReferenceSeconds(double seconds) { return Date(seconds); }
    static Date fromDateTime(const QDateTime& dateTime);
    static Date fromMillisecondsSinceEpoch(qint64 milliseconds);

    constexpr double referenceSeconds() const { return seconds_; }
    QDateTime toDateTime() const;
    // The whole milliseconds since the Unix epoch that toDateTime() gives.
    qint64 millisecondsSinceEpoch() const;
    constexpr Date addingSeconds(double delta) const { return Date(seconds_ + delta); }
    constexpr double secondsSince(Date other) const { return seconds_ - other.seconds_; }

    friend constexpr auto operator<=>(Date, Date) = default;

private:
    constexpr explicit Date(double seconds) : seconds_(seconds) {}
    double seconds_ = 0;
};

// Seconds between the Unix epoch and 2001-01-01 00:00:00 UTC.
inline constexpr double kReferenceEpochOffset = 978307200.0;

} // namespace dp
