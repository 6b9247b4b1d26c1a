/*
 * Gives QML the symbol table as glyph text and the icon font's family, both from the default font
 * path.
 */
#include "ui/controls/Symbols.h"

#include "ui/controls/SymbolTable.h"

namespace dp {

Symbols::Symbols(QObject* parent) : QObject(parent) {}

QString Symbols::fontFamily() const
{
    return SymbolTable::fontFamily().value_or(QString());
}

QString Symbols::glyph(const QString& name) const
{
    const std::optional<char32_t> codePoint = SymbolTable::glyph(name);
    return codePoint ? QString::fromUcs4(&*codePoint, 1) : QString();
}

} // namespace dp
