#include "ui/dashboard/SoftShadow.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dp {

namespace {

// One pass of a box blur of `radius` over the alpha of a row or column of `count` values `stride` apart.
void boxBlur(uchar* values, int count, int stride, int radius, std::vector<int>& scratch)
{
    if (radius <= 0 || count <= 1)
        return;
    scratch.assign(size_t(count), 0);
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = values[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[size_t(i)] : 0;
    for (int i = 0; i < count; ++i) {
        values[i * stride] = uchar(sum / window);
        const int leaving = i - radius;
        const int entering = i + radius + 1;
        sum -= (leaving >= 0) ? scratch[size_t(leaving)] : 0;
        sum += (entering < count) ? scratch[size_t(entering)] : 0;
    }
}

} // namespace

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
    picture_ = QImage();
    emit lookChanged();
    update();
}

QImage SoftShadow::shadowPicture(QSize size, double cornerRadius, double blur, QPointF offset, QColor color)
{
    if (size.isEmpty())
        return QImage();
    // The shape's coverage in an 8-bit mask, blurred by three box passes (close to a Gaussian of sigma blur / 2).
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(blur, blur, -blur, -blur).translated(offset);
        shape.addRoundedRect(area, cornerRadius, cornerRadius);
        painter.fillPath(shape, Qt::black);
    }
    const double sigma = blur / 2;
    const int boxRadius = int(std::lround(std::sqrt(sigma * sigma + 0.25) - 0.5)); // three passes: σ² = r² + r
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < mask.height(); ++y)
            boxBlur(mask.scanLine(y), mask.width(), 1, boxRadius, scratch);
        for (int x = 0; x < mask.width(); ++x)
            boxBlur(mask.bits() + x, mask.height(), int(mask.bytesPerLine()), boxRadius, scratch);
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    const double alpha = color.alphaF();
    for (int y = 0; y < size.height(); ++y) {
        const uchar* coverage = mask.constScanLine(y);
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int a = int(std::lround(coverage[x] * alpha));
            out[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
    return picture;
}

void SoftShadow::paint(QPainter* painter)
{
    const QSize size(int(std::ceil(width())), int(std::ceil(height())));
    if (picture_.size() != size)
        picture_ = shadowPicture(size, cornerRadius_, blur_, QPointF(offsetX_, offsetY_), color_);
    if (!picture_.isNull())
        painter->drawImage(QPointF(0, 0), picture_);
}

} // namespace dp
