#pragma once

#include "ui/onboarding/GradientShapeItem.h"

namespace dp {

// A capsule filling the item (its ends are half circles), with a gradient from its left to its right end.
class GradientCapsule : public GradientShapeItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit GradientCapsule(QQuickItem* parent = nullptr) : GradientShapeItem(parent) {}

protected:
    QPainterPath shape(QSizeF size) const override;
    QLineF gradientLine(const QRectF& shapeBounds) const override;
};

} // namespace dp
