#include "platform/media/ManualPlaybackClock.h"

#include <chrono>

namespace dp::media {

double ManualPlaybackClock::now() const
{
    std::lock_guard guard(mutex_);
    return now_;
}

void ManualPlaybackClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                                    double deadline) const
{
    if (deadline == never) {
        condition.wait(lock);
        return;
    }
    if (now() < deadline)
        condition.wait_for(lock, std::chrono::milliseconds(2));
}

void ManualPlaybackClock::advance(double seconds)
{
    std::lock_guard guard(mutex_);
    now_ += seconds;
}

} // namespace dp::media
