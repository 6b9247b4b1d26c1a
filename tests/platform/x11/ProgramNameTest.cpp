#include "platform/x11/ProgramName.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

// WM_CLASS bytes: the literal with its zero bytes, without the one that ends the literal.
template <std::size_t N>
QByteArray wmClass(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

TEST(ProgramNameTest, TheClassNamesTheProgramUnlessTheInstanceIsTheSameNameAndTitlesComeLast)
{
    struct Case {
        QByteArray wmClass;
        QString netWmName;
        QString wmName;
        QString name;
    };
    const Case cases[] = {
        {wmClass("pcmanfm\0Pcmanfm\0"), "pcmanfm", "pcmanfm", "pcmanfm"},
        {wmClass("xfdesktop\0Xfdesktop\0"), "Desktop", "Desktop", "xfdesktop"},
        {wmClass("desktop_window\0Caja\0"), "Desktop", "", "Caja"},
        {wmClass("plasmashell\0plasmashell\0"), "Desktop \u2014 Plasma", "", "plasmashell"},
        {wmClass("nautilus\0"), "", "", "nautilus"},                 // no class: the instance
        {QByteArray(), QString::fromUtf8("Bureau \u00e9cran"), "Desktop", QString::fromUtf8("Bureau \u00e9cran")},
        {QByteArray(), "", "Desktop", "Desktop"},
        {QByteArray(), "", "", ""},
        // Another program's text is made plain and short.
        {wmClass("x\0evil\nDriftpane: fake line\0"), "", "", "evil Driftpane: fake line"},
        {QByteArray(), "two\nlines\tand\x01 more  ", "", "two lines and more"},
        {QByteArray(), QString(80, QLatin1Char('a')), "", QString(60, QLatin1Char('a'))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(programName(c.wmClass, c.netWmName, c.wmName), c.name) << c.wmClass.toStdString();
}

} // namespace
} // namespace dp
