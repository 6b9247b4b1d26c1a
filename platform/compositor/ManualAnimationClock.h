#pragma once

#include "platform/compositor/AnimationClock.h"

namespace dp {

// The clock of tests: time moves only when the test advances it.
class ManualAnimationClock final : public AnimationClock {
public:
    double now() const override { return now_; }
    // Moves time forward by `seconds` and ticks once.
    void advance(double seconds);
    // Moves time forward in steps of `step` seconds, ticking at each.
    void advanceInSteps(double seconds, double step);

protected:
    void ticking(bool) override {}

private:
    double now_ = 1000.0;
};

} // namespace dp
