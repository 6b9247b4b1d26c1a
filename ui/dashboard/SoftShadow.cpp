/*
 * Draws a blurred rounded-rectangle shadow into a cached image that paint copies onto the item.
 * Each setter stores its value only when it differs, then calls changed. changed drops the cache,
 * notifies and asks for a repaint. paint rebuilds the image whenever its size no longer matches
 * the item's, which covers both a dropped cache and a resize. shadowPicture reads no members, so
 * it can be called on its own.
 */
#include "ui/dashboard/SoftShadow.h"

#include "platform/compositor/TextPicture.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace dp {

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void SoftShadow::setCornerRadius(double value)
{
    if (value != cornerRadius_) {
        cornerRadius_ = value;
        changed();
    }
}

void SoftShadow::setBlur(double value)
{
    if (value != blur_) {
        blur_ = value;
        changed();
    }
}

void SoftShadow::setOffsetX(double value)
{
    if (value != offsetX_) {
        offsetX_ = value;
        changed();
    }
}

void SoftShadow::setOffsetY(double value)
{
    if (value != offsetY_) {
        offsetY_ = value;
        changed();
    }
}

void SoftShadow::setColor(const QColor& value)
{
    if (value != color_) {
        color_ = value;
        changed();
    }
}

void SoftShadow::changed()
{
    // A null image never has the size of a non-empty item, so the next paint rebuilds it from the
    // new look.
    picture_ = QImage();
    emit lookChanged();
    update();
}

QImage SoftShadow::shadowPicture(QSize size, double cornerRadius, double blur, QPointF offset, QColor color)
{
    if (size.isEmpty())
        return QImage();
    // The shape's coverage in an 8-bit mask, blurred close to a Gaussian of sigma blur / 2.
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The shrink leaves a margin of blur on each side for the blur to spread into without
        // clipping. For example, a 120×80 picture with blur 10 fills a 100×60 rounded rectangle,
        // which is then shifted by the offset.
        const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(blur, blur, -blur, -blur).translated(offset);
        shape.addRoundedRect(area, cornerRadius, cornerRadius);
        painter.fillPath(shape, Qt::black);
    }
    blurAlpha(mask, blur / 2);
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    const double alpha = color.alphaF();
    for (int y = 0; y < size.height(); ++y) {
        const uchar* coverage = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // The colour's own alpha scales the coverage: full coverage 255 with alpha 0.4 gives
            // 102. The format is premultiplied, so each pixel must be premultiplied before it is
            // stored.
            const int a = int(std::lround(coverage[x] * alpha));
            out[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
    return picture;
}

void SoftShadow::paint(QPainter* painter)
{
    // Rounding up makes a fractional size such as 100.5 get 101 pixels, so the picture covers the
    // whole item.
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (picture_.size() != size)
        picture_ = shadowPicture(size, cornerRadius_, blur_, QPointF(offsetX_, offsetY_), color_);
    if (!picture_.isNull())
        painter->drawImage(QPointF(0, 0), picture_);
}

} // namespace dp
