#include "platform/foundation/Scheduler.h"

#include <cmath>

namespace dp {

int Scheduler::localHour(Date date) const
{
    return date.toDateTime().toTimeZone(timeZone()).time().hour();
}

Date Scheduler::nextMinuteBoundary(Date date) const
{
    // Time zones differ from UTC by whole minutes, so a UTC minute boundary is a local one too.
    const double next = std::floor(date.referenceSeconds() / 60.0) * 60.0 + 60.0;
    return Date::fromReferenceSeconds(next);
}

} // namespace dp
