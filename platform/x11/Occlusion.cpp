/*
 * Answers occlusion questions from a bottom-to-top stack by subtracting the rectangles of the
 * covering windows above the given one from its own rectangle, so windows below it never count.
 */
#include "platform/x11/Occlusion.h"

#include <QRegion>

namespace dp {

namespace {

// Where `window` starts in the stack: the index above it, 0 when it is missing (it counts as the bottom one).
std::size_t firstAbove(quint32 window, const std::vector<StackedWindow>& stack)
{
    for (std::size_t i = 0; i < stack.size(); ++i)
        if (stack[i].id == window)
            return i + 1;
    return 0;
}

qint64 area(const QRect& rect)
{
    // An empty rectangle, including the intersection of two rectangles that don't overlap, counts
    // as 0.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

bool isUncovered(quint32 window, const QRect& ownRect, const std::vector<StackedWindow>& stack)
{
    QRegion visible(ownRect);
    // The loop stops early once nothing is left, since further windows can't uncover anything.
    for (std::size_t i = firstAbove(window, stack); i < stack.size() && !visible.isEmpty(); ++i) {
        if (stack[i].covers && stack[i].id != window)
            visible -= stack[i].rect;
    }
    return !visible.isEmpty();
}

std::optional<quint32> hidingDesktopWindow(quint32 window, const QRect& ownRect,
                                           const std::vector<StackedWindow>& stack)
{
    QRegion visible(ownRect);
    std::optional<quint32> largest;
    qint64 largestArea = 0;
    for (std::size_t i = firstAbove(window, stack); i < stack.size(); ++i) {
        const StackedWindow& above = stack[i];
        if (!above.covers || !above.drawsDesktop || above.id == window)
            continue;
        visible -= above.rect;
        // The desktop window overlapping the own rectangle the most wins; on a tie the lower one
        // stays, because only a strictly larger area replaces it.
        if (const qint64 covered = area(above.rect & ownRect); covered > largestArea) {
            largest = above.id;
            largestArea = covered;
        }
    }
    // Only desktop windows were subtracted, so any part they leave, even one that ordinary windows
    // cover, means no desktop hides the window.
    if (!visible.isEmpty())
        return std::nullopt;
    return largest;
}

} // namespace dp
