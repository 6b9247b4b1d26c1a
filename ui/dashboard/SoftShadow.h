#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace dp {

// A soft shadow under a rounded rectangle, drawn as a picture (the scene graph here has no blur): place it over
// the rectangle's area, grown by `blur` on every side; the shadow's rectangle is that area shrunk back by `blur`
// and moved by (`offsetX`, `offsetY`). Drawn again only when its size or look changes; fade it with `opacity`.
class SoftShadow : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius_ WRITE setCornerRadius NOTIFY lookChanged)
    Q_PROPERTY(double blur MEMBER blur_ WRITE setBlur NOTIFY lookChanged)
    Q_PROPERTY(double offsetX MEMBER offsetX_ WRITE setOffsetX NOTIFY lookChanged)
    Q_PROPERTY(double offsetY MEMBER offsetY_ WRITE setOffsetY NOTIFY lookChanged)
    Q_PROPERTY(QColor color MEMBER color_ WRITE setColor NOTIFY lookChanged)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    void setCornerRadius(double value);
    void setBlur(double value);
    void setOffsetX(double value);
    void setOffsetY(double value);
    void setColor(const QColor& value);

    void paint(QPainter* painter) override;

    // The shadow picture for an area of `size` pixels (the rectangle grown by `blur` on every side).
    static QImage shadowPicture(QSize size, double cornerRadius, double blur, QPointF offset, QColor color);

signals:
    void lookChanged();

private:
    void changed();

    double cornerRadius_ = 0;
    double blur_ = 0;
    double offsetX_ = 0;
    double offsetY_ = 0;
    QColor color_ = QColor(0, 0, 0, 102);
    QImage picture_;
};

} // namespace dp
