// The gallery's colour rule (never failing, unlike the engine's), its colour table and its category symbols.
#include "ui/controls/SymbolTable.h"
#include "ui/gallery/GalleryLook.h"

#include <QSet>
#include <gtest/gtest.h>

namespace dp {
namespace {

TEST(GalleryLook, HexStringsGiveOpaqueColoursAndBlackForAnythingNotSixLong)
{
    const struct {
        const char16_t* text;
        QColor colour;
    } cases[] = {
        {u"1a1a2e", QColor(26, 26, 46)},
        {u"0f2d1a", QColor(15, 45, 26)},
        {u"#0d1117", QColor(13, 17, 23)},    // a leading number sign goes
        {u"  0d1117 \n", QColor(13, 17, 23)}, // so do blanks at either end
        {u"#0D1117#", QColor(13, 17, 23)},   // and signs at the end; capitals read as well
        {u"abc", QColor(0, 0, 0)},          // too short
        {u"", QColor(0, 0, 0)},
        {u"1a1a2e00", QColor(0, 0, 0)},     // too long
        {u"0d 117", QColor(0, 0, 13)},      // six long, but the number stops at the blank: 0x0d
        {u"0x1234", QColor(0, 0x12, 0x34)}, // a hex prefix is read
        {u"zz1234", QColor(0, 0, 0)},       // no leading digits: 0
        {u"12ab!?", QColor(0, 0, 0)},       // trailing marks go, leaving four
        {u"é12345", QColor(0, 0, 0)},       // a letter is kept and counted, and starts no number
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QColor colour = galleryColorFromHex(text);
        EXPECT_EQ(colour, c.colour) << text.toStdString() << " gave " << colour.name().toStdString();
        EXPECT_EQ(colour.alpha(), 255);
        EXPECT_EQ(colour.spec(), QColor::Rgb);
    }
}

TEST(GalleryLook, EachCategoryHasItsHeroAndPlaceholderPairFromTheTable)
{
    const struct {
        PresetCategory category;
        const char* hero[2];
        const char* placeholder[2];
    } cases[] = {
        {PresetCategory::all, {"#0d0d0d", "#1a1a2e"}, {"#0d0d0d", "#1a1a2e"}},
        {PresetCategory::nature, {"#071a0f", "#0f2d1a"}, {"#051a09", "#0d3318"}},
        {PresetCategory::cars, {"#0d1117", "#1a2035"}, {"#0d1117", "#1c2a4a"}},
        {PresetCategory::anime, {"#1a0a0a", "#2d0f0f"}, {"#1a0505", "#3d1010"}},
        {PresetCategory::celebrity, {"#1a0a1a", "#2d0f2d"}, {"#1a051a", "#330d33"}},
        {PresetCategory::motorsport, {"#1a0d00", "#2d1a00"}, {"#1a0800", "#3d1a00"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(heroGradient(c.category), (GradientPair{QColor(c.hero[0]), QColor(c.hero[1])})) << c.hero[0];
        EXPECT_EQ(placeholderGradient(c.category), (GradientPair{QColor(c.placeholder[0]), QColor(c.placeholder[1])}))
            << c.placeholder[0];
    }
}

TEST(GalleryLook, EveryCategoryHasItsOwnSymbolFromTheSymbolTable)
{
    QSet<QString> seen;
    for (PresetCategory category : allPresetCategories()) {
        const QString symbol = categorySymbol(category);
        EXPECT_TRUE(SymbolTable::glyph(symbol).has_value()) << symbol.toStdString();
        seen.insert(symbol);
    }
    EXPECT_EQ(seen.size(), allPresetCategories().size());
    EXPECT_EQ(categorySymbol(PresetCategory::cars), QStringLiteral("car.fill"));
    EXPECT_EQ(categorySymbol(PresetCategory::all), QStringLiteral("square.grid.2x2.fill"));
    EXPECT_EQ(categorySymbol(PresetCategory::motorsport), QStringLiteral("flag.checkered"));
}

} // namespace
} // namespace dp
