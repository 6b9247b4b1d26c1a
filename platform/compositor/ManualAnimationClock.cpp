/*
 * Test time moves only by hand, and each advance ticks once.
 */
#include "platform/compositor/ManualAnimationClock.h"

namespace dp {

void ManualAnimationClock::advance(double seconds)
{
    now_ += seconds;
    tick();
}

void ManualAnimationClock::advanceInSteps(double seconds, double step)
{
    const double end = now_ + seconds;
    // The last step takes the remainder, so 0.5 in steps of 0.2 ticks at 0.2, 0.4 and 0.5.
    while (now_ + step < end - 1e-9)
        advance(step);
    advance(end - now_);
}

} // namespace dp
