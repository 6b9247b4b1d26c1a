#pragma once

#include "platform/media/PlaybackClock.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dp::media {

// A clock for tests that moves only when told. Threads waiting for a time look at it again every few
// milliseconds, so that they see it move; a wait without a deadline just waits to be notified.
class ManualPlaybackClock final : public PlaybackClock {
public:
    explicit ManualPlaybackClock(double start = 1000) : now_(start) {}
    double now() const override;
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                   double deadline) const override;
    void advance(double seconds);

    // Threads waiting now without a deadline, asleep until something tells them of a change.
    int sleepingThreads() const;
    // Waits begun so far, with or without a deadline: how often the threads on this clock woke up and went back
    // to waiting.
    std::uint64_t waitsBegun() const;

private:
    mutable std::mutex mutex_;
    double now_;
    mutable int sleeping_ = 0;
    mutable std::uint64_t waits_ = 0;
};

} // namespace dp::media
