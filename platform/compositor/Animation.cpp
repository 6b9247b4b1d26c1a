/*
 * Timing curves and value blending for layer animations. applyTiming clamps linear progress and
 * passes it through either the identity or a cubic Bézier that is solved by bisection. interpolate
 * blends values of the same kind, colours channel by channel in float RGBA, and jumps to an
 * endpoint when the kinds or the gradient lengths differ.
 */
#include "platform/compositor/Animation.h"

#include <algorithm>
#include <cmath>

namespace dp {

namespace {

// The cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1): solve x(s) = progress for s, give y(s).
double cubicBezier(double x1, double y1, double x2, double y2, double progress)
{
    // One coordinate of the Bézier with endpoints 0 and 1, in Bernstein form: 3(1−s)²s·p1 +
    // 3(1−s)s²·p2 + s³.
    const auto coordinate = [](double p1, double p2, double s) {
        const double inverse = 1 - s;
        return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
    };
    double low = 0;
    double high = 1;
    // With the control x values used here, x(s) rises with s, so bisection works: it starts at s =
    // progress and halves [low, high] up to 40 times, or until x is within 1e-7.
    double s = progress;
    for (int i = 0; i < 40; ++i) {
        const double x = coordinate(x1, x2, s);
        if (std::abs(x - progress) < 1e-7)
            break;
        if (x < progress)
            low = s;
        else
            high = s;
        s = (low + high) / 2;
    }
    // For example, ease-in-ease-out at progress 0.5 gives x(0.5) = 0.5 at once, so s = 0.5 and y =
    // 0.5.
    return coordinate(y1, y2, s);
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * static_cast<float>(t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

} // namespace

double applyTiming(TimingFunction timing, double progress)
{
    // Clamping keeps the Bézier solve inside its 0…1 domain.
    progress = std::clamp(progress, 0.0, 1.0);
    switch (timing) {
    case TimingFunction::linear:
        return progress;
    case TimingFunction::easeInEaseOut:
        return cubicBezier(0.42, 0.0, 0.58, 1.0, progress);
    }
    // Reached only for an out-of-range enumerator, which is treated as linear.
    return progress;
}

AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t)
{
    if (from.index() != to.index())
        return t < 1 ? from : to;
    if (const auto* a = std::get_if<double>(&from))
        return *a + (std::get<double>(to) - *a) * t;
    if (const auto* a = std::get_if<QColor>(&from))
        return mix(*a, std::get<QColor>(to), t);
    // Both sides hold vectors here, because the indexes match and the other two kinds have already
    // returned.
    const auto& a = std::get<std::vector<QColor>>(from);
    const auto& b = std::get<std::vector<QColor>>(to);
    // For example, a two-stop gradient moving to a three-stop one jumps to `to` at t = 1.
    if (a.size() != b.size())
        return t < 1 ? from : to;
    std::vector<QColor> mixed;
    mixed.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        mixed.push_back(mix(a[i], b[i], t));
    return mixed;
}

std::string implicitAnimationKey(AnimatedProperty property)
{
    switch (property) {
    case AnimatedProperty::opacity:
        return "opacity";
    case AnimatedProperty::backgroundColor:
        return "backgroundColor";
    case AnimatedProperty::colors:
        return "colors";
    }
    return "opacity";
}

} // namespace dp
