/*
 * Checks roundedFontFamily, which picks a rounded family from the installed list for a given
 * interface font, or falls back to the interface font itself.
 */
#include "ui/controls/InterfaceFonts.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace dp;

TEST(InterfaceFonts, TheRoundedDesignIsTheInterfaceFontsOwnRoundedCutElseAnyRoundedFamilyElseTheInterfaceFont)
{
    // The interface font's own rounded cut wins, matched without regard to case and returned as
    // installed ("inter rounded"). Otherwise a family with Rounded or Round as a whole word is
    // taken, as M PLUS Rounded 1c is over Varela Round. An empty list still gives the interface
    // font.
    const struct {
        QStringList installed;
        const char* interface;
        const char* rounded;
    } cases[] = {
        {{"Cantarell", "DejaVu Sans"}, "Cantarell", "Cantarell"},
        {{"Inter", "M PLUS Rounded 1c", "Inter Rounded"}, "Inter", "Inter Rounded"},
        {{"Inter", "M PLUS Rounded 1c", "inter rounded"}, "Inter", "inter rounded"},
        {{"Ubuntu", "M PLUS Rounded 1c", "Varela Round"}, "Ubuntu", "M PLUS Rounded 1c"},
        {{"Ubuntu", "Varela Round"}, "Ubuntu", "Varela Round"},
        {{"Ubuntu", "Arial Rounded MT Bold"}, "Ubuntu", "Arial Rounded MT Bold"},
        // A word that only holds "round" is no rounded design.
        {{"Ubuntu", "Roundhouse", "Surround Sans", "Around"}, "Ubuntu", "Ubuntu"},
        {{}, "Noto Sans", "Noto Sans"},
    };
    // The failure message lists the installed families of the case.
    for (const auto& c : cases)
        EXPECT_EQ(roundedFontFamily(c.installed, QString::fromUtf8(c.interface)), QString::fromUtf8(c.rounded))
            << c.installed.join(QStringLiteral(", ")).toStdString();
}
