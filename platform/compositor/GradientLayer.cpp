/*
 * Sets a radial gradient layer's properties. Colours pass through changeAnimatable, so a
 * transaction can animate them. Locations and points take the new value and only ask for a redraw.
 */
#include "platform/compositor/GradientLayer.h"

namespace dp {

std::shared_ptr<GradientLayer> GradientLayer::make(AnimationClock& clock)
{
    return std::shared_ptr<GradientLayer>(new GradientLayer(clock));
}

void GradientLayer::setColors(const std::vector<QColor>& colors)
{
    // This is read before the model changes, so an animation starts from the colours on screen.
    const std::vector<QColor> from = presentationColors();
    colors_ = colors;
    changeAnimatable(AnimatedProperty::colors, from, colors);
}

std::vector<QColor> GradientLayer::presentationColors() const
{
    return std::get<std::vector<QColor>>(presentationValue(AnimatedProperty::colors, colors_));
}

void GradientLayer::setLocations(const std::vector<double>& locations)
{
    locations_ = locations;
    markChanged();
}

void GradientLayer::setStartPoint(QPointF point)
{
    start_ = point;
    markChanged();
}

void GradientLayer::setEndPoint(QPointF point)
{
    end_ = point;
    markChanged();
}

} // namespace dp
