/*
 * Strips every leading and trailing "#", requires exactly six hex digits in what remains, and
 * turns them into an opaque colour with each byte scaled to 0…1.
 */
#include "engine/ColorFromHex.h"

#include <QTextBoundaryFinder>

namespace dp {
namespace {

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<QColor> colorFromHex(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u'#')
        ++begin;
    while (end > begin && text[end - 1] == u'#')
        --end;
    const QString digits = text.mid(begin, end - begin);
    // The length must be six both in UTF-16 units and in graphemes; an empty text or one made only
    // of "#" fails here.
    if (graphemeCount(digits) != 6 || digits.size() != 6)
        return std::nullopt;
    for (QChar c : digits)
        if (!isHexDigit(c))
            return std::nullopt;
    // Six checked hex digits fit in 24 bits; "3A1500" gives red 0x3A = 58, so 58/255 ≈ 0.227,
    // green 0x15 = 21, so ≈ 0.082, and blue 0.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgbF(static_cast<float>(((value >> 16) & 0xFF) / 255.0),
                            static_cast<float>(((value >> 8) & 0xFF) / 255.0),
                            static_cast<float>((value & 0xFF) / 255.0), 1.0f);
}

} // namespace dp
