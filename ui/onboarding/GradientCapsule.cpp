/*
 * Makes a capsule: a rounded rectangle whose corner radius is half the shorter side, with its
 * gradient running along the horizontal midline.
 */
#include "ui/onboarding/GradientCapsule.h"

#include <algorithm>

namespace dp {

QPainterPath GradientCapsule::shape(QSizeF size) const
{
    QPainterPath path;
    if (size.isEmpty())
        return path;
    // For 120×40 the radius is 20, so the ends are exact half circles.
    const qreal radius = std::min(size.width(), size.height()) / 2;
    path.addRoundedRect(QRectF(QPointF(), size), radius, radius);
    return path;
}

QLineF GradientCapsule::gradientLine(const QRectF& shapeBounds) const
{
    return QLineF(shapeBounds.left(), shapeBounds.center().y(), shapeBounds.right(), shapeBounds.center().y());
}

} // namespace dp
