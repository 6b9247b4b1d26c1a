/*
 * Each setter of the text's look stores the value, raises a content version and marks the layer
 * changed, so a drawn picture of the text can be kept until one of them runs. A contents-scale
 * change raises the version too but leaves the rest to the base class.
 */
#include "platform/compositor/TextLayer.h"

namespace dp {

std::shared_ptr<TextLayer> TextLayer::make(AnimationClock& clock)
{
    return std::shared_ptr<TextLayer>(new TextLayer(clock));
}

void TextLayer::contentChanged()
{
    ++version_;
    markChanged();
}

void TextLayer::setString(const QString& text)
{
    // Only the string is compared before storing: every other setter raises the version even when
    // handed the value it already holds.
    if (text == string_)
        return;
    string_ = text;
    contentChanged();
}

void TextLayer::setFontWeight(QFont::Weight weight)
{
    weight_ = weight;
    contentChanged();
}

void TextLayer::setFontSize(double size)
{
    fontSize_ = size;
    contentChanged();
}

void TextLayer::setAlignment(TextAlignment alignment)
{
    alignment_ = alignment;
    contentChanged();
}

void TextLayer::setForegroundColor(const QColor& colour)
{
    foreground_ = colour;
    contentChanged();
}

void TextLayer::setShadowColor(const QColor& colour)
{
    shadowColor_ = colour;
    contentChanged();
}

void TextLayer::setShadowOpacity(double opacity)
{
    shadowOpacity_ = opacity;
    contentChanged();
}

void TextLayer::setShadowRadius(double radius)
{
    shadowRadius_ = radius;
    contentChanged();
}

void TextLayer::setShadowOffset(QPointF offset)
{
    shadowOffset_ = offset;
    contentChanged();
}

void TextLayer::setTruncates(bool truncates)
{
    truncates_ = truncates;
    contentChanged();
}

void TextLayer::setContentsScale(double scale)
{
    // An equal scale returns before the base setter, so neither the base state nor the version
    // moves.
    if (scale == contentsScale())
        return;
    Layer::setContentsScale(scale);
    // A new scale needs a fresh picture at the new pixel density, so the version moves although
    // the text's look does not.
    ++version_;
}

} // namespace dp
