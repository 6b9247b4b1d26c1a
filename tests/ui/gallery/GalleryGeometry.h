#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace dp::test::gallery {

// Where the Live Wallpapers page draws what, in the page's coordinates, when it is 850 wide (the dashboard's page
// area): for the page's screen tests and the benchmark.

inline constexpr int pageWidth = 850;
inline constexpr int heroHeight = 420;

// The chips: 20 below the hero, each 30 high.
inline constexpr int chipTop = heroHeight + 20;
inline constexpr int chipHeight = 30;
// A point of the first chip's ("All") fill, left of its symbol.
inline QPoint chipRowPoint()
{
    return QPoint(24 + 5, chipTop + chipHeight / 2);
}
// The "Cars" chip, the third, in the interface font of the test machines (the screen tests find the chips by
// their fill instead).
inline QPoint carsChipPoint()
{
    return QPoint(235, chipTop + chipHeight / 2);
}
inline QColor selectedChipFill()
{
    return QColor(255, 255, 255);
}

// The hero's right arrow, and its "Details" button (after "Set as Wallpaper", whose width is the same for
// every preset).
inline QPoint heroRightArrow()
{
    return QPoint(pageWidth - 14 - 18, 210);
}
inline QPoint heroDetails()
{
    return QPoint(280, 371);
}

// The detail sheet, 480 × 560, centred in a window of `window`: its close button, 14 from its top and right.
inline QRect sheetRect(QSize window)
{
    return QRect((window.width() - 480) / 2, (window.height() - 560) / 2, 480, 560);
}
inline QPoint sheetCloseButton(QSize window)
{
    const QRect sheet = sheetRect(window);
    return QPoint(sheet.right() - 14 - 15, sheet.top() + 14 + 15);
}

// The grid, 20 below the chips: three columns of 258, 14 apart, from 24; each card a 140-high picture over its
// text, the rows 203 apart.
inline constexpr int gridTop = chipTop + chipHeight + 20;
inline constexpr int columnWidth = 258;
inline constexpr int columnStep = columnWidth + 14;
inline constexpr int mediaHeight = 140;
inline constexpr int rowStep = 203;
inline QRect cardMedia(int column, int row = 0)
{
    return QRect(24 + column * columnStep, gridTop + row * rowStep, columnWidth, mediaHeight);
}
// A point of a card's picture above its veil's button.
inline QPoint cardMediaPoint(int column)
{
    const QRect media = cardMedia(column);
    return QPoint(media.center().x(), media.top() + 30);
}

} // namespace dp::test::gallery
