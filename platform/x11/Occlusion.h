#pragma once

#include <QRect>
#include <vector>

namespace dp {

// One window of the stacking order, bottom to top, as occlusion sees it.
struct StackedWindow {
    quint32 id = 0;
    QRect rect;          // in root coordinates, frame included
    bool covers = false; // mapped on the current workspace, and not a desktop window
};

// Whether some part of `window` (found in `stack` by id) is not covered by the covering windows above it. A
// window missing from the stack counts as the bottom one, with `ownRect` as its rectangle.
bool isUncovered(quint32 window, const QRect& ownRect, const std::vector<StackedWindow>& stack);

} // namespace dp
