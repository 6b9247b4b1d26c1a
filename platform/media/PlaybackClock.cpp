/*
 * The steady clock as seconds, and condition waits bounded by a deadline on that same scale.
 */
#include "platform/media/PlaybackClock.h"

#include <chrono>

namespace dp::media {

double SteadyPlaybackClock::now() const
{
    // The epoch is unspecified; only differences between values mean anything.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SteadyPlaybackClock::waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                                    double deadline) const
{
    if (deadline == never) {
        condition.wait(lock);
        return;
    }
    const double remaining = deadline - now();
    // A deadline already passed returns at once, with the lock still held.
    if (remaining <= 0)
        return;
    condition.wait_for(lock, std::chrono::duration<double>(remaining));
}

} // namespace dp::media
