#pragma once

#include "ui/onboarding/GradientShapeItem.h"

namespace dp {

// A symbol of the symbol table at `size` points, filled with a gradient from its top-left to its bottom-right
// corner, centred in the item.
class GradientSymbol : public GradientShapeItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)

public:
    explicit GradientSymbol(QQuickItem* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    qreal size() const { return size_; }
    void setSize(qreal size);

signals:
    void nameChanged();
    void sizeChanged();

protected:
    QPainterPath shape(QSizeF size) const override;
    QLineF gradientLine(const QRectF& shapeBounds) const override;

private:
    QString name_;
    qreal size_ = 16;
};

} // namespace dp
