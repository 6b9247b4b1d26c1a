#include "platform/foundation/RecordingLog.h"

namespace dp {

void RecordingLog::write(const QString& line)
{
    std::lock_guard lock(mutex_);
    lines_.append(line);
}

// Returns the list by value under the lock, so callers can use it while other threads keep
// writing.
QStringList RecordingLog::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

} // namespace dp
