#pragma once

#include "platform/media/PlaybackClock.h"

#include <condition_variable>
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

private:
    mutable std::mutex mutex_;
    double now_;
};

} // namespace dp::media
