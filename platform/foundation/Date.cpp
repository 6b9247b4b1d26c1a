#include "platform/foundation/Date.h"

#include <QTimeZone>

namespace dp {

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return Date(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - kReferenceEpochOffset);
}

QDateTime Date::toDateTime() const
{
    const double msecs = (seconds_ + kReferenceEpochOffset) * 1000.0;
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(msecs), QTimeZone::utc());
}

} // namespace dp
