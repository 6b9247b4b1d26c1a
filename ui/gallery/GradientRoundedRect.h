#pragma once

#include "ui/controls/GradientShapeItem.h"

namespace dp {

// A rectangle filling the item with corners rounded to `radius`, filled with a gradient from its top-left corner
// to its bottom-right one (clear colours draw only the shadow).
class GradientRoundedRect : public GradientShapeItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit GradientRoundedRect(QQuickItem* parent = nullptr) : GradientShapeItem(parent) {}

    qreal radius() const { return radius_; }
    void setRadius(qreal radius);

signals:
    void radiusChanged();

protected:
    QPainterPath shape(QSizeF size) const override;
    QLineF gradientLine(const QRectF& shapeBounds) const override;

private:
    qreal radius_ = 0;
};

} // namespace dp
