/*
 * Shows the about panel on a private display and checks it as pixels on the screen. Asking twice
 * leaves one visible panel, and the icon must match a 64 × 64 copy painted here over the window
 * colour. Each label's inked box and most distinct pixel must match its font's drawn size and its
 * expected colour. Closing deletes the panel, and asking again opens a new one.
 */
#include "app/AboutPanel.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "ui/controls/ApplicationIcon.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// Only visible top-level AboutPanel widgets count.
std::vector<AboutPanel*> openPanels()
{
    std::vector<AboutPanel*> panels;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* panel = qobject_cast<AboutPanel*>(widget); panel && panel->isVisible())
            panels.push_back(panel);
    return panels;
}

// Sum of the three channel gaps with alpha ignored, from 0 for equal colours up to 765 for black
// against white.
int difference(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// Where a label's text is drawn on the screen: the box of the pixels that differ from the window's colour, and the
// pixel that differs most.
struct Ink {
    QRect box;
    QRgb strongest = 0;
};

// Pixels more than 60 from the background widen the box; the pixel furthest away, the first one
// found on a tie, becomes the strongest, which stays 0 if nothing differs at all.
Ink inkOf(const QLabel& label, QRgb background)
{
    const QRect area(label.mapToGlobal(QPoint(0, 0)), label.size());
    const QImage shot = test::grabScreen(area);
    Ink ink;
    int most = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const int away = difference(shot.pixel(x, y), background);
            if (away > 60)
                ink.box |= QRect(x, y, 1, 1);
            if (away > most) {
                most = away;
                ink.strongest = shot.pixel(x, y);
            }
        }
    return ink;
}

// The application's font at a fixed pixel size, so the measured widths follow the sizes the panel
// is expected to use.
QFont fontOf(int pixelSize, bool bold)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TEST(AboutPanel, ShowsTheIconNameVersionAndCreditsOnce)
{
    showAboutPanel();
    showAboutPanel();
    // The second call must not add a panel.
    ASSERT_EQ(openPanels().size(), 1u);
    AboutPanel* panel = openPanels().front();
    EXPECT_EQ(panel->windowTitle(), "About Driftpane");
    // Grabbing the screen before the window is exposed would read whatever lies under it.
    ASSERT_TRUE(test::waitUntil([panel] { return panel->windowHandle() && panel->windowHandle()->isExposed(); }));
    const QRgb window = panel->palette().color(QPalette::Window).rgb();
    const QRgb text = panel->palette().color(QPalette::WindowText).rgb();

    // The application's icon, 64 × 64, as the program's own picture of it shows over the window.
    auto* icon = panel->findChild<QLabel*>("icon");
    ASSERT_NE(icon, nullptr);
    QImage expected(icon->size(), QImage::Format_RGB32);
    expected.fill(window);
    {
        QPainter painter(&expected);
        const QPixmap pixmap = QIcon(QString(applicationIconPath)).pixmap(64, 64);
        // The pixmap is centred in the label: a label 80 pixels wide puts it at x = (80 − 64) / 2
        // = 8.
        painter.drawPixmap((icon->width() - 64) / 2, (icon->height() - 64) / 2, pixmap);
    }
    ASSERT_TRUE(test::waitUntil([&] {
        const QImage shown = test::grabScreen(QRect(icon->mapToGlobal(QPoint(0, 0)), icon->size()));
        if (shown.size() != expected.size())
            return false;
        // Counts the pixels that are off by more than 12; fewer than 40 such pixels still passes.
        int off = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                off += difference(shown.pixel(x, y), expected.pixel(x, y)) > 12;
        return off < 40;
    })) << "the icon is not on the screen";

    // The texts, each as wide as it is drawn in its font; the credits in the secondary colour.
    const struct {
        const char* label;
        QString text;
        QFont font;
        double strength; // of the text colour over the window's
    } lines[] = {
        {"name", "Driftpane", fontOf(14, true), 1.0},
        {"version", "Version 3.0", fontOf(11, false), 1.0},
        {"credits", "Cinematic live wallpapers for Linux.", fontOf(11, false), 0.55},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.label);
        auto* label = panel->findChild<QLabel*>(line.label);
        ASSERT_NE(label, nullptr);
        const Ink ink = inkOf(*label, window);
        const QRectF drawn = QFontMetricsF(line.font).tightBoundingRect(line.text);
        // Compared with the tight bounding box of the text, within 3 pixels of width and 2 of
        // height.
        EXPECT_NEAR(ink.box.width(), drawn.width(), 3);
        EXPECT_NEAR(ink.box.height(), drawn.height(), 2);
        // Blends the window colour toward the text colour: with window 255, text 0 and strength
        // 0.55, a channel is 255 − 0.55 × 255 = 114.75, rounded to 115.
        const auto mix = [&](int from, int to) { return qRound(from + line.strength * (to - from)); };
        const QRgb colour = qRgb(mix(qRed(window), qRed(text)), mix(qGreen(window), qGreen(text)),
                                 mix(qBlue(window), qBlue(text)));
        EXPECT_LE(difference(ink.strongest, colour), 24)
            << QColor(ink.strongest).name().toStdString() << " vs " << QColor(colour).name().toStdString();
    }

    // The guard turns null once the panel is deleted, which shows that closing destroys it.
    const QPointer<AboutPanel> closed(panel);
    panel->close();
    ASSERT_TRUE(test::waitUntil([&] { return closed.isNull(); }));
    showAboutPanel();
    EXPECT_EQ(openPanels().size(), 1u);
    openPanels().front()->close();
}
