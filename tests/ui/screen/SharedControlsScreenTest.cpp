// The shared controls as a person sees them: their fills, outlines and text in each state, under the real pointer.
#include "tests/support/ScreenProbe.h"
#include "tests/support/XInput.h"
#include "tests/ui/support/QuickScene.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace dp::test;

namespace {

// The backdrop the scenes paint, and the base on which the expected translucent fills below are
// composed, so every expected colour assumes this black underneath.
const QColor black(0, 0, 0);

// Whether any pixel of `area` differs from `background` by more than `tolerance` in a channel: text or a symbol.
bool hasInk(const QImage& image, QRect area, QColor background, int tolerance = 40)
{
    // Scans row by row, left to right, and returns at the first pixel that strays beyond the
    // tolerance in a channel; QRect's right() and bottom() are inclusive, so QRect(20, 20, 52, 20)
    // covers x 20 to 71 and y 20 to 39.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!isCloseTo(image.pixelColor(x, y), background, tolerance))
                return true;
    // Reached only when every pixel stayed within tolerance, including for an empty area, so an
    // empty area reads as no ink.
    return false;
}

// The rows of `area` that hold ink, grouped into runs of consecutive rows: the lines of a text.
int inkLines(const QImage& image, QRect area, QColor background)
{
    // A line is counted on the row where ink starts after a blank row or at the area's top; ink on
    // rows 150 to 160 and 170 to 180, blank between, gives 2, while two runs with no blank row
    // between count as one.
    int lines = 0;
    bool inLine = false;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Each row is tested as a one-pixel-high strip with hasInk's default tolerance of 40.
        const bool ink = hasInk(image, QRect(area.left(), y, area.width(), 1), background);
        lines += ink && !inLine;
        // Remembers this row's state so the next row can tell whether it starts a new run.
        inLine = ink;
    }
    return lines;
}

} // namespace

TEST(MoodChip, SelectionAndHoverChangeItsFillAndOutline)
{
    // Wide enough for both chips, 100 apart, side by side.
    QuickScene scene(QSize(400, 100));
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Driftpane.Controls
        Rectangle {
            color: "black"
            MoodChip { x: 10; y: 10; preset: "Dreamy"; selected: true }
            MoodChip { x: 110; y: 10; preset: "Neon" }
        })")) << scene.errors().toStdString();
    // Parks the pointer in the far corner, away from both chips, so neither starts out hovered.
    scene.moveMouse(QPoint(390, 90));
    // Inside the tile, away from its symbol and name; on its outline.
    const QPoint selectedFill(16, 16), selectedEdge(10 + 36, 10), plainFill(116, 16), plainEdge(110 + 36, 10);
    // The first check waits for the selected fill; the pixels after it are read once that colour
    // has appeared.
    EXPECT_TRUE(scene.waitForColour(selectedFill, whiteOver(0.18, black)));
    EXPECT_TRUE(isCloseTo(scene.pixel(selectedEdge), whiteOver(0.55, black), 4));
    EXPECT_TRUE(isCloseTo(scene.pixel(plainFill), whiteOver(0.04, black), 3));
    EXPECT_TRUE(isCloseTo(scene.pixel(plainEdge), whiteOver(0.07, black), 3));
    const QImage shot = scene.grab();
    // The symbol and name must show as ink against the selected fill, which the probe points above
    // avoid.
    EXPECT_TRUE(hasInk(shot, QRect(20, 20, 52, 20), whiteOver(0.18, black))) << "the symbol";
    EXPECT_TRUE(hasInk(shot, QRect(15, 44, 62, 14), whiteOver(0.18, black))) << "the name";

    // Hovering the plain chip raises its fill from 0.04 to 0.08 while its outline stays at 0.07.
    scene.moveMouse(QPoint(150, 20));
    EXPECT_TRUE(scene.waitForColour(plainFill, whiteOver(0.08, black))) << "hovered";
    EXPECT_TRUE(isCloseTo(scene.pixel(plainEdge), whiteOver(0.07, black), 3)) << "hover leaves the outline";
    // Hovering the selected chip keeps its 0.18 fill and 0.55 outline, so selection outranks
    // hover.
    scene.moveMouse(QPoint(50, 20));
    EXPECT_TRUE(scene.waitForColour(selectedFill, whiteOver(0.18, black))) << "selected stays selected when hovered";
    EXPECT_TRUE(isCloseTo(scene.pixel(selectedEdge), whiteOver(0.55, black), 4));
}

TEST(PillButton, EachStyleHasItsColoursAndOnlyTheOthersChangeOnHover)
{
    QuickScene scene(QSize(400, 60));
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Driftpane.Controls
        Rectangle {
            color: "black"
            PillButton { x: 10; y: 10; icon: "play.fill"; label: "Play All"; style: PillButton.Primary }
            PillButton { x: 140; y: 10; icon: "plus"; label: "Add Videos"; style: PillButton.Secondary }
            PillButton { x: 270; y: 10; icon: "power"; label: "Turn Off"; style: PillButton.Destructive }
        })")) << scene.errors().toStdString();
    // Parks the pointer below and right of all three capsules so none starts hovered.
    scene.moveMouse(QPoint(390, 55));
    // A point inside each capsule, left of its symbol.
    const QPoint primary(10 + 6, 22), secondary(140 + 6, 22), destructive(270 + 6, 22);
    // Only the primary capsule's fill is waited for; the other two are read directly after it.
    EXPECT_TRUE(scene.waitForColour(primary, QColor(255, 255, 255)));
    EXPECT_TRUE(isCloseTo(scene.pixel(secondary), whiteOver(0.08, black), 3));
    // The destructive capsule's resting fill is a red at 0.14 alpha composed over black; on hover
    // the same red rises to 0.22.
    EXPECT_TRUE(isCloseTo(scene.pixel(destructive), over(QColor::fromRgbF(1, 0.25, 0.2, 0.14), black), 3));
    // The label's area holds pixels that differ from white, which is dark text on the white
    // capsule.
    EXPECT_TRUE(hasInk(scene.grab(), QRect(25, 14, 60, 16), QColor(255, 255, 255))) << "black text on white";

    // The pointer goes 20 right of each probe point, still inside the same capsule; the primary's
    // hovered colour equals its resting white, so only the other two are expected to change.
    for (const auto& [at, hovered] : {std::pair{primary, QColor(255, 255, 255)},
                                      std::pair{secondary, whiteOver(0.12, black)},
                                      std::pair{destructive, over(QColor::fromRgbF(1, 0.25, 0.2, 0.22), black)}}) {
        scene.moveMouse(at + QPoint(20, 0));
        EXPECT_TRUE(scene.waitForColour(at, hovered)) << at.x();
    }
}

TEST(PillButton, ShrinksWhilePressed)
{
    QuickScene scene(QSize(200, 60));
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Driftpane.Controls
        Rectangle {
            color: "black"
            PillButton { x: 20; y: 10; icon: "play.fill"; label: "Play All Videos"; style: PillButton.Primary }
        })")) << scene.errors().toStdString();
    // One pixel inside the capsule's left end, where any shrinking uncovers the backdrop first.
    const QPoint leftEdge(21, 22); // just inside the capsule's straight edge
    ASSERT_TRUE(scene.waitForColour(leftEdge, QColor(255, 255, 255), 30));
    scene.moveMouse(QPoint(60, 22));
    // A press through the display's real pointer, held until the release below.
    ASSERT_TRUE(pressButton(scene.display()));
    // While held, the point one pixel inside the left end turns to the black backdrop.
    EXPECT_TRUE(scene.waitForColour(leftEdge, black, 3)) << "0.96 of its width leaves its edge uncovered";
    ASSERT_TRUE(releaseButton(scene.display()));
    // On release the capsule grows back and covers the point again.
    EXPECT_TRUE(scene.waitForColour(leftEdge, QColor(255, 255, 255), 30));
}

TEST(CircularTransport, HoverBrightensItsDisc)
{
    QuickScene scene(QSize(100, 60));
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Driftpane.Controls
        Rectangle { color: "black"; CircularTransport { x: 10; y: 10; icon: "forward.fill"; size: 13 } })"))
        << scene.errors().toStdString();
    // Parks the pointer away from the disc before reading its resting fill.
    scene.moveMouse(QPoint(90, 55));
    // A point 17 right and 4 down from the item's origin, inside the disc.
    const QPoint disc(10 + 17, 10 + 4);
    EXPECT_TRUE(scene.waitForColour(disc, whiteOver(0.06, black)));
    // A pixel one in from the item's corner stays black, so the disc is round, not a square.
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(11, 11)), black, 2)) << "round";
    // Hovering the disc's middle raises its fill from 0.06 to 0.12.
    scene.moveMouse(QPoint(27, 27));
    EXPECT_TRUE(scene.waitForColour(disc, whiteOver(0.12, black)));
}

TEST(EmptyStateView, ShowsItsSymbolTitleAndTwoLineMessageCentred)
{
    QuickScene scene(QSize(500, 300));
    ASSERT_TRUE(scene.load(R"(
        import QtQuick
        import Driftpane.Controls
        Rectangle {
            color: "black"
            EmptyStateView {
                width: parent.width
                icon: "film.stack"; title: "Your Library Is Empty"
                message: "Drop videos anywhere in this window, or click Add Videos.\nSupported: MP4, MOV, M4V."
            }
        })")) << scene.errors().toStdString();
    const QImage shot = scene.grab();
    // The column: 70 of padding, the 38 symbol, 12, the title, 12, the message.
    EXPECT_FALSE(hasInk(shot, QRect(0, 0, 500, 66), black, 10)) << "padding above";
    // A 40-square box around x 250, the middle of the 500 wide scene, must hold the symbol.
    EXPECT_TRUE(hasInk(shot, QRect(230, 70, 40, 40), black, 20)) << "the symbol, centred";
    EXPECT_TRUE(hasInk(shot, QRect(150, 118, 200, 24), black, 40)) << "the title";
    // The band below the title holds exactly two runs of ink rows, one per line of the message's
    // text.
    EXPECT_EQ(inkLines(shot, QRect(0, 145, 500, 50), black), 2) << "the message on two lines";
    // The band's leftmost 30 columns stay blank, so the lines are centred rather than starting at
    // the left.
    EXPECT_FALSE(hasInk(shot, QRect(0, 145, 30, 50), black, 10)) << "centred, not from the left";
}

TEST(DashboardBackground, RunsFromDeepBlueAtTheTopToBlack)
{
    QuickScene scene(QSize(200, 400));
    ASSERT_TRUE(scene.load("import Driftpane.Controls\nDashboardBackground {}")) << scene.errors().toStdString();
    // The top row is waited for at 0.06, 0.06, 0.09 within a tolerance of 2.
    EXPECT_TRUE(scene.waitForColour(QPoint(100, 0), QColor::fromRgbF(0.06, 0.06, 0.09), 2));
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(100, 399)), black, 2));
    // The middle row, 200 of 400, expects 0.03, 0.03, 0.045, exactly half the top's values, as a
    // straight run from the top colour to black gives.
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(100, 200)), QColor::fromRgbF(0.03, 0.03, 0.045), 2));
}
