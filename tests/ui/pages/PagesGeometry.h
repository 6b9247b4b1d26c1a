#pragma once

#include "tests/support/ScreenProbe.h"
#include "tests/ui/support/DashboardGeometry.h"

#include <QColor>
#include <QImage>
#include <algorithm>

namespace dp::test::pages {

// Where the Now Playing, Library, Recents and Favorites pages draw what, in the root view's coordinates (the
// pages sit right of the sidebar, 850 wide), and the page background's colours: for the pages' screen tests and
// the end-to-end tests.

inline constexpr int pageWidth = 850;
// The content column: 30 in from each side of the page.
inline constexpr int contentLeft = dashboard::sidebarWidth + 30;
inline constexpr int contentRight = dashboard::sidebarWidth + pageWidth - 30;
inline constexpr int contentMiddle = (contentLeft + contentRight) / 2;

// The grids: three columns across the content column, 16 apart.
inline constexpr double columnWidth = (contentRight - contentLeft - 2 * 16) / 3.0;
inline double cardLeft(int column)
{
    return contentLeft + column * (columnWidth + 16);
}
inline int cardMiddle(int column)
{
    return int(cardLeft(column) + columnWidth / 2);
}

// The page background at row `y` of a root view `height` tall (its gradient runs the view's height).
inline QColor background(int y, int height)
{
    const double t = double(y) / std::max(1, height - 1);
    return QColor::fromRgbF(0.06 * (1 - t), 0.06 * (1 - t), 0.09 * (1 - t));
}

// The first row at or below `fromY` in column `x` of a picture of the root view whose pixel differs from the page
// background by more than `tolerance`; -1 when there is none.
inline int firstRowOffBackground(const QImage& view, int x, int fromY, int tolerance = 2)
{
    for (int y = fromY; y < view.height(); ++y)
        if (!isCloseTo(view.pixelColor(x, y), background(y, view.height()), tolerance))
            return y;
    return -1;
}

} // namespace dp::test::pages
