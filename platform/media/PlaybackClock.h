#pragma once

#include <condition_variable>
#include <limits>
#include <mutex>

namespace dp::media {

// The monotonic clock that players run on, in seconds, and the way their threads wait for it.
class PlaybackClock {
public:
    virtual ~PlaybackClock() = default;
    virtual double now() const = 0;
    // Waits on `condition` until notified or until the clock reaches `deadline` (+infinity: until notified).
    // May return early; callers check their state again.
    virtual void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                           double deadline) const = 0;

    static constexpr double never = std::numeric_limits<double>::infinity();
};

// The system's steady clock (it stands still while the computer sleeps).
class SteadyPlaybackClock final : public PlaybackClock {
public:
    double now() const override;
    void waitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& condition,
                   double deadline) const override;
};

} // namespace dp::media
