#pragma once

#include "tests/support/ScreenProbe.h"

#include <QColor>
#include <QPoint>

namespace dp::test {

// Where the dashboard's sidebar draws what, in the root view's coordinates, and in which colours: for tests that
// read the dashboard by pixels (its screen tests, the end-to-end tests and the benchmark).
namespace dashboard {

inline constexpr int sidebarWidth = 230;
inline constexpr int sectionCount = 6;

// The sidebar's dark fill over the window's black.
inline QColor sidebarFill()
{
    return over(QColor::fromRgbF(0.12, 0.12, 0.14, 0.72), QColor(0, 0, 0));
}
inline QColor selectedRowFill()
{
    return whiteOver(0.14, sidebarFill());
}
inline QColor hoveredRowFill()
{
    return whiteOver(0.06, sidebarFill());
}
// The top of the page background.
inline QColor pageTop()
{
    return QColor::fromRgbF(0.06, 0.06, 0.09);
}

// A point in the highlight of row `row` (0 Now Playing … 5 Settings), left of its symbol: the rows start below
// 44 of clear space and the 34 + 16 of the header, each 30 tall, 2 apart.
inline QPoint rowPoint(int row)
{
    return QPoint(8 + 4, 44 + 50 + row * 32 + 15);
}

// The now-playing card at the bottom of a window `height` tall: a point of its fill, its pause / resume button
// and a point elsewhere on it.
inline QPoint cardFillPoint(int height)
{
    return QPoint(10 + 3, height - 10 - 5);
}
inline QPoint cardButtonPoint(int height)
{
    return QPoint(sidebarWidth - 10 - 10 - 11, height - 10 - 19);
}
inline QPoint cardBodyPoint(int height)
{
    return QPoint(60, height - 10 - 19);
}

} // namespace dashboard
} // namespace dp::test
