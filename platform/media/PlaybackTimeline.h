#pragma once

#include <limits>

namespace dp::media {

// A player's position against the clock. The position runs at `rate` from the moment it is anchored; until then
// (a new item, a seek) it holds still, whatever the rate, because no picture is showing yet.
class PlaybackTimeline {
public:
    double rate() const { return rate_; }
    bool isAnchored() const { return anchored_; }

    double position(double now) const { return anchored_ ? position_ + (now - since_) * rate_ : position_; }
    // The clock time at which a position is reached: never while paused or held.
    double clockTimeOf(double position) const
    {
        if (!anchored_ || rate_ <= 0)
            return std::numeric_limits<double>::infinity();
        return since_ + (position - position_) / rate_;
    }

    // A new rate from now on; the position runs on without a jump.
    void setRate(double rate, double now)
    {
        position_ = position(now);
        since_ = now;
        rate_ = rate;
    }
    // Holds at a position until anchored.
    void hold(double position)
    {
        position_ = position;
        anchored_ = false;
    }
    // The held position starts running now.
    void anchor(double now)
    {
        since_ = now;
        anchored_ = true;
    }

private:
    double rate_ = 0;
    double position_ = 0;
    double since_ = 0;
    bool anchored_ = false;
};

} // namespace dp::media
