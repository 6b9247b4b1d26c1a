/*
 * Picks the rounded family that goes with the interface font from the installed families, and
 * looks it up once, on the first read from QML.
 */
#include "ui/controls/InterfaceFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QRegularExpression>

namespace dp {

QString roundedFontFamily(const QStringList& families, const QString& interfaceFamily)
{
    const QString ownCut = interfaceFamily + QStringLiteral(" Rounded");
    for (const QString& family : families)
        if (family.compare(ownCut, Qt::CaseInsensitive) == 0)
            return family;
    // Matches "round" or "rounded" as a whole word in any case, so "Sans Round" matches but
    // "Groundwork" does not.
    static const QRegularExpression rounded(QStringLiteral("\\bround(ed)?\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& family : families)
        if (rounded.match(family).hasMatch())
            return family;
    return interfaceFamily;
}

QString InterfaceFonts::rounded() const
{
    if (rounded_.isEmpty())
        rounded_ = roundedFontFamily(QFontDatabase::families(), QGuiApplication::font().family());
    return rounded_;
}

} // namespace dp
