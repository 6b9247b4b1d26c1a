#pragma once

#include <QRect>
#include <optional>
#include <vector>

namespace dp {

// One window of the stacking order, bottom to top, as occlusion sees it.
struct StackedWindow {
    quint32 id = 0;
    QRect rect;          // in root coordinates, frame included
    bool covers = false; // mapped on the current workspace, and not a desktop window (unless `drawsDesktop`)
    // A desktop window of another program that is drawn opaque: it covers what lies below like any window.
    bool drawsDesktop = false;
};

// Whether some part of `window` (found in `stack` by id) is not covered by the covering windows above it. A
// window missing from the stack counts as the bottom one, with `ownRect` as its rectangle.
bool isUncovered(quint32 window, const QRect& ownRect, const std::vector<StackedWindow>& stack);

// The desktop window drawn over `window` when the desktop windows above it (those that draw a desktop) cover it
// entirely: the one of them that covers the most of it. Nothing when some part of it is left uncovered by them.
std::optional<quint32> hidingDesktopWindow(quint32 window, const QRect& ownRect,
                                           const std::vector<StackedWindow>& stack);

} // namespace dp
