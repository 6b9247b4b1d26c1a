/*
 * Gives the gallery its colours and symbols. Colours come from a fixed table of hex strings,
 * parsed by galleryColorFromHex. Parsing trims non-alphanumeric ends, requires exactly six visible
 * characters and reads the leading hex number. The gradient functions index that table with the
 * category's value plus the offset of a run of six. categorySymbol maps each category to a symbol
 * name.
 */
#include "ui/gallery/GalleryLook.h"

#include <QTextBoundaryFinder>

namespace dp {

namespace {

bool isLetterOrDigit(QChar c)
{
    // Marks count, so a combining mark at an end is not trimmed away from its letter.
    return c.isLetterOrNumber() || c.isMark();
}

int hexDigit(QChar c)
{
    // Only ASCII hex digits count; any other character, including other scripts' digits, gives -1.
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The hex number the text starts with (after an optional 0x or 0X): its leading hex digits, up to the first other
// character; 0 without any. A number too large for 64 bits stays at the largest.
quint64 leadingHexNumber(QStringView text)
{
    // The prefix is skipped only when a hex digit follows it, so "0x" alone or "0xg" reads as 0.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X') && hexDigit(text[2]) >= 0)
        text = text.mid(2);
    quint64 number = 0;
    for (QChar c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        // One more shift would overflow past 60 bits, so the value stays at all ones; seventeen
        // "f" digits give the largest quint64.
        number = number > (~quint64(0) >> 4) ? ~quint64(0) : (number << 4) | quint64(digit);
    }
    return number;
}

// The characters a reader sees (grapheme clusters), as the length rule counts them.
qsizetype visibleLength(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    // Each step moves to the end of the next cluster and returns -1 at the end, so the count is
    // the number of clusters, and 0 for empty text.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QColor colorAt(std::size_t index)
{
    return galleryColorFromHex(QString(categoryGradientHex[index]));
}

std::size_t position(PresetCategory category)
{
    // Uses the enum's value as the index, so the enumerators must run 0 to 5 in the table's order.
    return std::size_t(category);
}

} // namespace

QColor galleryColorFromHex(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Trims from both ends; text made only of symbols trims to empty and gives black.
    while (begin < end && !isLetterOrDigit(text[begin]))
        ++begin;
    while (end > begin && !isLetterOrDigit(text[end - 1]))
        --end;
    const QStringView hex = text.mid(begin, end - begin);
    const quint64 number = leadingHexNumber(hex);
    // The whole trimmed text is measured, not only its hex digits. "#102030;" trims to "102030"
    // and gives (16, 32, 48). "0x1234" has six characters and gives (0, 18, 52). "zz1234" has six
    // characters but no leading hex digits, so its number is 0 and it gives black.
    if (visibleLength(hex) != 6)
        return QColor::fromRgb(0, 0, 0);
    return QColor::fromRgb(int((number >> 16) & 0xff), int((number >> 8) & 0xff), int(number & 0xff));
}

const std::array<QLatin1StringView, 24> categoryGradientHex{
    // hero, first colour
    QLatin1StringView("0d0d0d"), QLatin1StringView("071a0f"), QLatin1StringView("0d1117"),
    QLatin1StringView("1a0a0a"), QLatin1StringView("1a0a1a"), QLatin1StringView("1a0d00"),
    // hero, second colour
    QLatin1StringView("1a1a2e"), QLatin1StringView("0f2d1a"), QLatin1StringView("1a2035"),
    QLatin1StringView("2d0f0f"), QLatin1StringView("2d0f2d"), QLatin1StringView("2d1a00"),
    // placeholder, first colour
    QLatin1StringView("0d0d0d"), QLatin1StringView("051a09"), QLatin1StringView("0d1117"),
    QLatin1StringView("1a0505"), QLatin1StringView("1a051a"), QLatin1StringView("1a0800"),
    // placeholder, second colour
    QLatin1StringView("1a1a2e"), QLatin1StringView("0d3318"), QLatin1StringView("1c2a4a"),
    QLatin1StringView("3d1010"), QLatin1StringView("330d33"), QLatin1StringView("3d1a00"),
};

GradientPair heroGradient(PresetCategory category)
{
    // For cars (value 2), the hero pair is entries 2 and 8, and the placeholder pair is 14 and 20.
    return {colorAt(position(category)), colorAt(position(category) + 6)};
}

GradientPair placeholderGradient(PresetCategory category)
{
    return {colorAt(12 + position(category)), colorAt(18 + position(category))};
}

QString categorySymbol(PresetCategory category)
{
    switch (category) {
    case PresetCategory::all:
        return QStringLiteral("square.grid.2x2.fill");
    case PresetCategory::nature:
        return QStringLiteral("leaf.fill");
    case PresetCategory::cars:
        return QStringLiteral("car.fill");
    case PresetCategory::anime:
        return QStringLiteral("sparkles");
    case PresetCategory::celebrity:
        return QStringLiteral("star.fill");
    case PresetCategory::motorsport:
        return QStringLiteral("flag.checkered");
    }
    // A value outside the enumerators gives an empty name.
    return QString();
}

} // namespace dp
