/*
 * A test clock whose time changes only through advance. waitUntil counts the waits it begins, and
 * the threads asleep without a deadline, under its own mutex, apart from the caller's lock.
 */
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
    {
        std::lock_guard guard(mutex_);
        ++waits_;
        if (deadline == never)
            ++sleeping_;
    }
    if (deadline == never) {
        // A wait without a deadline sleeps on the caller's condition until it is notified, counted
        // in sleeping_ all that time.
        condition.wait(lock);
        std::lock_guard guard(mutex_);
        --sleeping_;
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

int ManualPlaybackClock::sleepingThreads() const
{
    std::lock_guard guard(mutex_);
    return sleeping_;
}

std::uint64_t ManualPlaybackClock::waitsBegun() const
{
    std::lock_guard guard(mutex_);
    return waits_;
}

} // namespace dp::media
