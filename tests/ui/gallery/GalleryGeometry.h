#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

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
inline QColor selectedChipFill()
{
    return QColor(255, 255, 255);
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
