/*
 * Checks SymbolTable against the Material Icons font it finds. Every table name must resolve once
 * to a glyph present in that font. Unknown names or a missing font file give a null icon. Drawn
 * icons must be centred, large enough and in the palette's text colour. The helpers draw an icon
 * to an ARGB32 image and measure its ink box and opaque colours.
 */
#include "ui/controls/SymbolTable.h"

#include "navigation/SidebarSection.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// The box of the pixels that are not transparent.
QRect inkBox(const QImage& image)
{
    // Joins 1 × 1 boxes of every pixel with any alpha, so the result is an empty QRect for a blank
    // image.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The colours of the fully opaque pixels, and how many there are.
std::pair<QSet<QRgb>, int> opaqueColours(const QImage& image)
{
    QSet<QRgb> colours;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                colours.insert(image.pixel(x, y));
                ++count;
            }
    return {colours, count};
}

QImage draw(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal)
{
    // Converted so qAlpha on pixel() reads straight alpha whatever format the pixmap had.
    return icon.pixmap(QSize(side, side), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(SymbolTable, EveryNameHasAGlyphOfTheFont)
{
    const std::optional<QString> family = SymbolTable::fontFamily();
    ASSERT_TRUE(family) << "the Material Icons font is installed by scripts/setup";
    QFont font(*family);
    // Without merging, metrics look only at this font, so a glyph from a fallback font does not
    // pass.
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    QStringList names = SymbolTable::names();
    names.removeDuplicates();
    // The list shrinks only if some name appears more than once.
    EXPECT_EQ(names.size(), SymbolTable::names().size()) << "a name is in the table once";
    for (const QString& name : names) {
        const std::optional<char32_t> glyph = SymbolTable::glyph(name);
        ASSERT_TRUE(glyph) << qPrintable(name);
        EXPECT_TRUE(metrics.inFontUcs4(*glyph)) << qPrintable(name);
    }
    // The names other parts of the program draw.
    QStringList used{"sparkles.tv"};
    // Sidebar sections take their symbol names from elsewhere, so they are checked against the
    // table too.
    for (SidebarSection section : allSidebarSections)
        used << sidebarSectionSymbolName(section);
    for (const QString& name : used)
        EXPECT_TRUE(SymbolTable::glyph(name)) << qPrintable(name);
}

TEST(SymbolTable, UnknownNamesAndAMissingFontGiveNoIcon)
{
    EXPECT_EQ(SymbolTable::glyph(u"no.such.symbol"), std::nullopt);
    EXPECT_TRUE(SymbolTable::icon(QStringLiteral("no.such.symbol")).isNull());
    // A font path that does not exist gives no family, so the icon built from it below is null.
    EXPECT_EQ(SymbolTable::fontFamily(QStringLiteral("/nonexistent/MaterialIcons-Regular.ttf")), std::nullopt);
    EXPECT_TRUE(SymbolTable::icon(QStringLiteral("sparkles.tv"), QStringLiteral("/nonexistent/Icons.ttf")).isNull());
    EXPECT_TRUE(SymbolTable::icon(QStringLiteral("sparkles.tv"), QString()).isNull());
}

TEST(SymbolTable, IconsAreDrawnCentredInTheTextColourAtEverySize)
{
    const QIcon icon = SymbolTable::icon(QStringLiteral("sparkles.tv"));
    ASSERT_FALSE(icon.isNull());
    const QColor text = QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText);
    const QColor disabled = QGuiApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    for (int side : {16, 22, 32, 64}) {
        SCOPED_TRACE(side);
        const QImage image = draw(icon, side);
        ASSERT_EQ(image.size(), QSize(side, side));
        const QRect box = inkBox(image);
        // The ink must span at least three quarters of the side: 24 pixels at 32.
        EXPECT_GE(box.width(), side * 3 / 4);
        EXPECT_GE(box.height(), side * 3 / 4);
        // The centre may stray at most side / 8 + 1 pixels: 9 at 64, 3 at 16.
        EXPECT_LE(std::abs(box.center().x() - side / 2), side / 8 + 1);
        EXPECT_LE(std::abs(box.center().y() - side / 2), side / 8 + 1);
        // Every opaque pixel is the text colour itself (only the edges are blended).
        const auto [colours, opaque] = opaqueColours(image);
        EXPECT_EQ(colours, QSet<QRgb>{text.rgba()});
        // More than an eighth of the pixels are fully opaque: over 128 at 32.
        EXPECT_GT(opaque, side * side / 8);
        // The disabled mode draws in the palette's disabled text colour instead.
        EXPECT_EQ(opaqueColours(draw(icon, side, QIcon::Disabled)).first, QSet<QRgb>{disabled.rgba()});
    }
}
