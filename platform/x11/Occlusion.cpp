#include "platform/x11/Occlusion.h"

#include <QRegion>

namespace dp {

bool isUncovered(quint32 window, const QRect& ownRect, const std::vector<StackedWindow>& stack)
{
    std::size_t first = 0;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (stack[i].id == window) {
            first = i + 1;
            break;
        }
    }
    QRegion visible(ownRect);
    for (std::size_t i = first; i < stack.size() && !visible.isEmpty(); ++i) {
        if (stack[i].covers && stack[i].id != window)
            visible -= stack[i].rect;
    }
    return !visible.isEmpty();
}

} // namespace dp
