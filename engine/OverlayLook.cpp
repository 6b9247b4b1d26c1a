/*
 * Clamps the overlay's dim and stage opacity into drawable ranges; a NaN falls to the range's low
 * bound.
 */
#include "engine/OverlayLook.h"

#include <algorithm>
#include <cmath>

namespace dp {

namespace {
double clampOrLow(double value, double low, double high)
{
    return std::isnan(value) ? low : std::clamp(value, low, high);
}
} // namespace

double OverlayLook::dimOpacity(double dim, bool idleDimmed)
{
    const double d = clampOrLow(dim, 0.0, 1.0);
    // While idle, a dim of 0.5 gives 1 − 0.4·0.5 = 0.8.
    return idleDimmed ? 1 - 0.4 * (1 - d) : d;
}

double OverlayLook::stageOpacity() const
{
    return clampOrLow(opacity, 0.05, 1.0);
}

} // namespace dp
