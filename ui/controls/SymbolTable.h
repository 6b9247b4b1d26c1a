#pragma once

#include <QIcon>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <optional>

namespace dp {

// The one table from the program's symbol names ("sparkles.tv", "heart.fill", ...) to the glyphs of the Material
// Icons font that draw them, and the icons made from those glyphs.
class SymbolTable {
public:
    static constexpr QLatin1StringView defaultFontPath{
        "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"};

    // The glyph's code point for a symbol name; nothing for a name the table does not hold.
    static std::optional<char32_t> glyph(QStringView name);
    // Every name the table holds, in table order.
    static QStringList names();

    // A monochrome icon of the symbol, drawn afresh at every size it is asked for, in the application palette's
    // text colour (its disabled text colour for the disabled mode). Empty for an unknown name or when the font
    // can't be loaded. Needs a QGuiApplication.
    static QIcon icon(const QString& name, const QString& fontPath = QString(defaultFontPath));

    // The font family that draws the glyphs, loaded once per path; nothing when the file is missing or no font.
    static std::optional<QString> fontFamily(const QString& fontPath = QString(defaultFontPath));
};

} // namespace dp
