#pragma once

#include <QColor>
#include <string>
#include <variant>
#include <vector>

namespace dp {

enum class TimingFunction { linear, easeInEaseOut };

// The eased progress (0…1) for a linear progress (0…1).
double applyTiming(TimingFunction timing, double progress);

enum class AnimatedProperty { opacity, backgroundColor, colors };

// An opacity, a colour, or the colours of a gradient.
using AnimatedValue = std::variant<double, QColor, std::vector<QColor>>;

// The value a fraction t (0…1) of the way from `from` to `to`; colours move component by component.
AnimatedValue interpolate(const AnimatedValue& from, const AnimatedValue& to, double t);

// An animation of one layer property from one value to another, over a duration.
struct BasicAnimation {
    AnimatedProperty property = AnimatedProperty::opacity;
    AnimatedValue from = 0.0;
    AnimatedValue to = 0.0;
    double duration = 0.25;
    TimingFunction timing = TimingFunction::linear;
};

// The key under which a property's implicit animation runs.
std::string implicitAnimationKey(AnimatedProperty property);

} // namespace dp
