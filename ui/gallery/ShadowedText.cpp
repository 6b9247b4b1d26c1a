/*
 * Draws one text line as a filled path through GradientShapeItem. Each setter recomputes the
 * implicit size from font metrics and asks for a new picture. shape() turns the elided text into a
 * path whose top sits at y 0.
 */
#include "ui/gallery/ShadowedText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <cmath>

namespace dp {

ShadowedText::ShadowedText(QQuickItem* parent) : GradientShapeItem(parent)
{
    // Gives the item its implicit size for the default 13 pixel normal-weight font.
    textChangedShape();
}

void ShadowedText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
    textChangedShape();
}

void ShadowedText::setSize(qreal size)
{
    if (size == size_)
        return;
    size_ = size;
    emit sizeChanged();
    textChangedShape();
}

void ShadowedText::setWeight(int weight)
{
    if (weight == weight_)
        return;
    weight_ = weight;
    emit weightChanged();
    textChangedShape();
}

QFont ShadowedText::font() const
{
    QFont font = QGuiApplication::font();
    // Rounded and kept at least 1, since a pixel size must be positive: 0.3 gives 1.
    font.setPixelSize(std::max(1, int(std::lround(size_))));
    font.setWeight(QFont::Weight(weight_));
    return font;
}

void ShadowedText::textChangedShape()
{
    const QFontMetricsF metrics(font());
    // Rounded up so a fractional advance is never cut off.
    setImplicitSize(std::ceil(metrics.horizontalAdvance(text_)), std::ceil(metrics.height()));
    invalidatePicture();
}

QPainterPath ShadowedText::shape(QSizeF size) const
{
    QPainterPath path;
    if (text_.isEmpty())
        return path;
    const QFont font = this->font();
    const QFontMetricsF metrics(font);
    // Elided to the item's width; the baseline at the ascent puts the text's top at y 0.
    path.addText(0, metrics.ascent(), font, metrics.elidedText(text_, Qt::ElideRight, size.width()));
    return path;
}

QLineF ShadowedText::gradientLine(const QRectF& shapeBounds) const
{
    return QLineF(shapeBounds.topLeft(), shapeBounds.bottomRight());
}

} // namespace dp
