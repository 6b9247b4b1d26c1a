/*
 * Draws a text layer into a premultiplied picture that is larger than the layer by a margin on
 * every side. When the shadow is visible, the text is first drawn as alpha only, offset, blurred
 * by three row-then-column box-blur passes, and tinted through that alpha. The text itself then
 * goes on top. An empty string or size gives the full-size picture left transparent.
 */
#include "platform/compositor/TextPicture.h"

#include "platform/compositor/TextLayer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dp {

namespace {

// One box blur of radius r along a line of `count` values spaced `stride` apart, edges extended.
void boxBlurLine(uchar* data, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The line is copied first because the running sum still reads values behind the write
    // position, which would already be overwritten in place.
    scratch.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        scratch[static_cast<std::size_t>(i)] = data[i * stride];
    const int window = 2 * radius + 1;
    // Indices past either end are clamped, so the first and last values repeat outward.
    const auto at = [&](int i) { return scratch[static_cast<std::size_t>(std::clamp(i, 0, count - 1))]; };
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        // Rounded mean of the window: with radius 2 the window is 5, and a sum of 12 gives (12 +
        // 2) / 5 = 2.
        data[i * stride] = static_cast<uchar>((sum + window / 2) / window);
        // Slides the window one step: the value entering on the right is added and the one leaving
        // on the left dropped.
        sum += at(i + radius + 1) - at(i - radius);
    }
}

int alignmentFlags(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::left:
        return Qt::AlignLeft;
    case TextAlignment::center:
        return Qt::AlignHCenter;
    case TextAlignment::right:
        return Qt::AlignRight;
    }
    // Reached only for a value outside the enumeration.
    return Qt::AlignLeft;
}

} // namespace

void blurAlpha(QImage& alpha, double sigma)
{
    if (sigma <= 0 || alpha.isNull())
        return;
    // Three box blurs in a row come close to a Gaussian.
    const int radius = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0 * sigma * sigma + 1) - 1) / 2)));
    // The radius above gives three box passes about the wanted spread. For sigma 2: sqrt(17) ≈
    // 4.12, (4.12 − 1) / 2 ≈ 1.56, which rounds to 2; it is never below 1.
    std::vector<int> scratch;
    const int width = alpha.width();
    const int height = alpha.height();
    // Rows are stepped by bytesPerLine, which can exceed the width when lines are padded.
    const int stride = static_cast<int>(alpha.bytesPerLine());
    uchar* bits = alpha.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxBlurLine(bits + y * stride, width, 1, radius, scratch);
        // Columns start one byte apart and step a whole line per value.
        for (int x = 0; x < width; ++x)
            boxBlurLine(bits + x, height, stride, radius, scratch);
    }
}

TextPicture renderTextPicture(const TextLayer& layer, QSize devicePixels, double scale)
{
    TextPicture picture;
    // A shadow with zero opacity or a fully transparent colour is skipped, and then no margin is
    // added.
    const bool hasShadow = layer.shadowOpacity() > 0 && layer.shadowColor().alpha() > 0;
    const double radius = layer.shadowRadius() * scale;
    // The margin covers the blur's spread and the offset. For radius 3 at scale 2, with offset (0,
    // −3): ceil(2·6 + 0 + 6) = 18 pixels per side.
    picture.margin = hasShadow ? static_cast<int>(std::ceil(2 * radius + std::abs(layer.shadowOffset().x() * scale) +
                                                            std::abs(layer.shadowOffset().y() * scale)))
                               : 0;
    const QSize size = devicePixels.grownBy(QMargins(picture.margin, picture.margin, picture.margin, picture.margin));
    picture.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture.image.fill(Qt::transparent);
    if (layer.string().isEmpty() || devicePixels.isEmpty())
        return picture;

    QFont font;
    // The point size becomes device pixels, never below 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(layer.fontSize() * scale))));
    font.setWeight(layer.fontWeight());
    const QRect textRect(QPoint(picture.margin, picture.margin), devicePixels);
    const int flags = alignmentFlags(layer.alignment()) | Qt::AlignTop | Qt::TextSingleLine;
    const auto drawText = [&](QPainter& painter, const QRect& rect) {
        painter.setFont(font);
        // Truncating elides at the right to fit the width; otherwise TextDontClip lets long text
        // run past the rectangle into the margin.
        if (layer.truncates())
            painter.drawText(rect, flags, painter.fontMetrics().elidedText(layer.string(), Qt::ElideRight, rect.width()));
        else
            painter.drawText(rect, flags | Qt::TextDontClip, layer.string());
    };

    if (hasShadow) {
        QImage shadow(size, QImage::Format_Alpha8);
        shadow.fill(0);
        {
            QPainter painter(&shadow);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setPen(QColor(0, 0, 0, 255));
            // The shadow's offset is in layer coordinates, whose y axis points up.
            const QPoint offset(static_cast<int>(std::lround(layer.shadowOffset().x() * scale)),
                                static_cast<int>(std::lround(-layer.shadowOffset().y() * scale)));
            drawText(painter, textRect.translated(offset));
        }
        // The blur's sigma is half the shadow radius in device pixels.
        blurAlpha(shadow, radius / 2);
        QImage tinted(size, QImage::Format_ARGB32_Premultiplied);
        QColor colour = layer.shadowColor();
        // The shadow opacity, clamped to 0…1, scales the colour's own alpha.
        colour.setAlphaF(static_cast<float>(colour.alphaF() * std::clamp(layer.shadowOpacity(), 0.0, 1.0)));
        tinted.fill(colour);
        {
            QPainter painter(&tinted);
            // DestinationIn keeps the flat fill only where the blurred alpha is, weighted by it,
            // which gives the soft tinted shadow.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.drawImage(0, 0, shadow);
        }
        // This painter ends with the block, before the text's painter opens on the same picture.
        QPainter painter(&picture.image);
        painter.drawImage(0, 0, tinted);
    }
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(layer.foregroundColor());
    drawText(painter, textRect);
    return picture;
}

} // namespace dp
