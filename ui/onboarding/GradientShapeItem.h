#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace dp {

// A shape filled with a two-colour linear gradient over a soft shadow, drawn once into a picture whenever it
// changes (the software scene graph has no shader effects). The shadow may spread past the item's bounds.
// Subclasses give the shape and the gradient's direction.
class GradientShapeItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor NOTIFY firstColorChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY secondColorChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowColorChanged)
    Q_PROPERTY(qreal shadowRadius READ shadowRadius WRITE setShadowRadius NOTIFY shadowRadiusChanged)
    Q_PROPERTY(QPointF shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY shadowOffsetChanged)

public:
    explicit GradientShapeItem(QQuickItem* parent = nullptr);

    QColor firstColor() const { return firstColor_; }
    void setFirstColor(const QColor& colour);
    QColor secondColor() const { return secondColor_; }
    void setSecondColor(const QColor& colour);
    // The shadow's colour with its opacity; fully transparent for none.
    QColor shadowColor() const { return shadowColor_; }
    void setShadowColor(const QColor& colour);
    // The blur radius in points; the blur is close to a Gaussian of half that standard deviation.
    qreal shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(qreal radius);
    // How far the shadow may reach past the item's bounds, in points.
    qreal shadowMargin() const;
    QPointF shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(QPointF offset);

signals:
    void firstColorChanged();
    void secondColorChanged();
    void shadowColorChanged();
    void shadowRadiusChanged();
    void shadowOffsetChanged();

protected:
    // The shape in item coordinates for an item of `size`; empty draws nothing.
    virtual QPainterPath shape(QSizeF size) const = 0;
    // The gradient runs from `first` at the line's start to `second` at its end.
    virtual QLineF gradientLine(const QRectF& shapeBounds) const = 0;
    // Something the picture shows has changed: it is drawn again before the next frame.
    void invalidatePicture();

    void updatePolish() override;
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Sets a property: tells of the change and draws the picture again, when the value is new.
    template <typename Value>
    void change(Value& member, const Value& value, void (GradientShapeItem::*changed)());
    QImage render(qreal scale) const;

    QColor firstColor_ = Qt::white;
    QColor secondColor_ = Qt::white;
    QColor shadowColor_ = Qt::transparent;
    qreal shadowRadius_ = 0;
    QPointF shadowOffset_;
    QImage picture_;
    qreal pictureMargin_ = 0;
    bool pictureIsNew_ = false;
};

} // namespace dp
