/*
 * Gives GradientShapeItem the shape and gradient direction; the base class does the drawing, and a
 * new radius invalidates its cached picture.
 */
#include "ui/gallery/GradientRoundedRect.h"

namespace dp {

void GradientRoundedRect::setRadius(qreal radius)
{
    if (radius == radius_)
        return;
    radius_ = radius;
    emit radiusChanged();
    // Makes the base class redraw with the new corners.
    invalidatePicture();
}

QPainterPath GradientRoundedRect::shape(QSizeF size) const
{
    QPainterPath path;
    // An empty size gives an empty path, so nothing is drawn.
    if (size.isEmpty())
        return path;
    if (radius_ > 0)
        path.addRoundedRect(QRectF(QPointF(), size), radius_, radius_);
    else
        path.addRect(QRectF(QPointF(), size));
    return path;
}

QLineF GradientRoundedRect::gradientLine(const QRectF& shapeBounds) const
{
    // Runs along the diagonal of the shape's bounds.
    return QLineF(shapeBounds.topLeft(), shapeBounds.bottomRight());
}

} // namespace dp
