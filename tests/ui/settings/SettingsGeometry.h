#pragma once

#include <QPoint>

namespace dp::test::settingsLayout {

// The centre of each of the Settings page's tab buttons (0 General … 4 About), on the tab bar's middle line, in the
// page's coordinates: the bar starts 30 from the page's left edge, below the title.
inline QPoint tab(int index)
{
    constexpr int centres[] = {76, 180, 273, 374, 480};
    return QPoint(centres[index], 105);
}

} // namespace dp::test::settingsLayout
