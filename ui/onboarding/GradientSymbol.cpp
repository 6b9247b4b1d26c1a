/*
 * Gives the base gradient item one glyph of the symbol table as its shape. The glyph is found by
 * name, set at the symbol's size and centred in the item, and the gradient runs corner to corner
 * over its bounds. A change of name or size redraws the picture.
 */
#include "ui/onboarding/GradientSymbol.h"

#include "ui/controls/SymbolTable.h"

#include <QFont>

namespace dp {

GradientSymbol::GradientSymbol(QQuickItem* parent) : GradientShapeItem(parent)
{
    setImplicitSize(size_, size_);
}

void GradientSymbol::setName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    emit nameChanged();
    invalidatePicture();
}

void GradientSymbol::setSize(qreal size)
{
    if (size == size_)
        return;
    size_ = size;
    setImplicitSize(size_, size_);
    emit sizeChanged();
    invalidatePicture();
}

QPainterPath GradientSymbol::shape(QSizeF itemSize) const
{
    const std::optional<char32_t> glyph = SymbolTable::glyph(name_);
    const std::optional<QString> family = SymbolTable::fontFamily();
    if (!glyph || !family || size_ <= 0)
        return QPainterPath();
    QFont font(*family);
    font.setPixelSize(qRound(size_));
    QPainterPath path;
    path.addText(0, 0, font, QString::fromUcs4(&*glyph, 1));
    const QRectF bounds = path.boundingRect();
    // Centres the glyph's own bounds, not its text origin. For example, bounds centred at (8, -6)
    // in a 32×32 item move by (16, 16) - (8, -6) = (8, 22).
    return path.translated(QPointF(itemSize.width() / 2, itemSize.height() / 2) - bounds.center());
}

QLineF GradientSymbol::gradientLine(const QRectF& shapeBounds) const
{
    return QLineF(shapeBounds.topLeft(), shapeBounds.bottomRight());
}

} // namespace dp
