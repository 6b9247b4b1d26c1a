#pragma once

#include "platform/compositor/Layer.h"

#include <QPointF>
#include <vector>

namespace dp {

// A radial gradient: an ellipse centred on startPoint whose edge passes through endPoint (both in the unit
// square of the layer), coloured through `colors` at `locations` and extended with the last colour beyond it.
class GradientLayer final : public Layer {
public:
    static std::shared_ptr<GradientLayer> make(AnimationClock& clock);

    const std::vector<QColor>& colors() const { return colors_; }
    void setColors(const std::vector<QColor>& colors);
    std::vector<QColor> presentationColors() const;
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(const std::vector<double>& locations);
    QPointF startPoint() const { return start_; }
    void setStartPoint(QPointF point);
    QPointF endPoint() const { return end_; }
    void setEndPoint(QPointF point);

private:
    explicit GradientLayer(AnimationClock& clock) : Layer(clock, LayerKind::radialGradient) {}

    std::vector<QColor> colors_;
    std::vector<double> locations_;
    QPointF start_{0.5, 0.5};
    QPointF end_{1.0, 1.0};
};

} // namespace dp
