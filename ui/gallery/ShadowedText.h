#pragma once

#include "ui/controls/GradientShapeItem.h"

#include <QFont>

namespace dp {

// One line of text in the interface's font at `size` logical pixels and `weight`, in `firstColor`, over a soft
// shadow (the shadow properties of GradientShapeItem), drawn once into a picture whenever it changes. Its implicit
// size is the line's; a line wider than the item ends in an ellipsis.
class ShadowedText : public GradientShapeItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY weightChanged)

public:
    explicit ShadowedText(QQuickItem* parent = nullptr);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    qreal size() const { return size_; }
    void setSize(qreal size);
    int weight() const { return weight_; }
    void setWeight(int weight);

signals:
    void textChanged();
    void sizeChanged();
    void weightChanged();

protected:
    QPainterPath shape(QSizeF size) const override;
    QLineF gradientLine(const QRectF& shapeBounds) const override;

private:
    QFont font() const;
    void textChangedShape();

    QString text_;
    qreal size_ = 13;
    int weight_ = QFont::Normal;
};

} // namespace dp
