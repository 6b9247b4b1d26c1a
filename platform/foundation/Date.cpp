/*
 * Converts between Date's reference seconds and Unix-epoch milliseconds, shifting by
 * kReferenceEpochOffset and scaling by 1000.
 */
#include "platform/foundation/Date.h"

#include <QTimeZone>

namespace dp {

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return fromMillisecondsSinceEpoch(dateTime.toMSecsSinceEpoch());
}

Date Date::fromMillisecondsSinceEpoch(qint64 milliseconds)
{
    return Date(static_cast<double>(milliseconds) / 1000.0 - kReferenceEpochOffset);
}

QDateTime Date::toDateTime() const
{
    return QDateTime::fromMSecsSinceEpoch(millisecondsSinceEpoch(), QTimeZone::utc());
}

qint64 Date::millisecondsSinceEpoch() const
{
    // The cast truncates toward zero, dropping sub-millisecond parts.
    return static_cast<qint64>((seconds_ + kReferenceEpochOffset) * 1000.0);
}

} // namespace dp
