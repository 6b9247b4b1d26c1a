// The value text beside a settings slider in an interface font whose digits differ in width: while the value
// changes, its characters keep their places (tabular figures), so the text never shifts under a dragging hand.
#include "tests/ui/support/QuickScene.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <cmath>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {

// A font of this machine whose "1" and "8" differ in width; empty when there is none.
QString fontWithProportionalFigures()
{
    for (const QString& family : QFontDatabase::families()) {
        QFont font(family);
        font.setPixelSize(13);
        const QFontMetricsF metrics(font);
        if (std::abs(metrics.horizontalAdvance(QLatin1Char('1')) - metrics.horizontalAdvance(QLatin1Char('8'))) > 1)
            return family;
    }
    return {};
}

// The left end of the rightmost inked run (the value text), passing over gaps narrower than 12: those between and
// inside the figures (the slider ends further away).
int valueTextLeft(const QImage& row)
{
    int left = -1;
    int gap = 0;
    for (int x = row.width() - 1; x >= 0 && (left < 0 || gap < 12); --x) {
        bool inked = false;
        for (int y = 0; y < row.height() && !inked; ++y)
            inked = qGray(row.pixel(x, y)) > 90;
        gap = inked ? 0 : gap + 1;
        if (inked)
            left = x;
    }
    return left;
}

} // namespace

TEST(ValueText, ItsCharactersKeepTheirPlacesWhileTheValueChanges)
{
    const QString proportional = fontWithProportionalFigures();
    ASSERT_FALSE(proportional.isEmpty())
        << "no font with figures of different widths on this machine (scripts/setup installs fonts-urw-base35)";
    const QFont interfaceFont = QGuiApplication::font();
    QGuiApplication::setFont(QFont(proportional));
    const auto restore = qScopeGuard([&] { QGuiApplication::setFont(interfaceFont); });

    QuickScene scene(QSize(420, 40));
    ASSERT_TRUE(scene.load(QStringLiteral("import QtQuick\nimport Driftpane.Settings\n"
                                          "Item { property real level: 0.11\n"
                                          "  ValueSlider { width: parent.width; title: \"Level\"; value: parent.level\n"
                                          "                display: (v) => SettingsFormats.percent(v) } }")))
        << scene.errors().toStdString();
    // The tens are the same figure each time: only the units change.
    std::vector<int> lefts;
    for (const double level : {0.11, 0.18, 0.14, 0.17}) {
        scene.root()->setProperty("level", level);
        const QImage shown = scene.grab();
        lefts.push_back(valueTextLeft(shown));
        if (qEnvironmentVariableIsSet("DRIFTPANE_SCREENSHOTS"))
            shown.save(qEnvironmentVariable("DRIFTPANE_SCREENSHOTS") + QStringLiteral("/value-text-%1.png").arg(level));
    }
    ASSERT_GT(lefts[0], 300) << "the text at the row's trailing edge";
    for (size_t k = 1; k < lefts.size(); ++k)
        EXPECT_EQ(lefts[k], lefts[0]) << "value " << k;
}
