/*
 * Keeps one sharing object per window as its direct child, made on the first call.
 */
#include "ui/controls/FrameSharing.h"

#include <QQuickWindow>

namespace dp {

FrameSharing& FrameSharing::of(QQuickWindow& window)
{
    if (auto* sharing = window.findChild<FrameSharing*>(QString(), Qt::FindDirectChildrenOnly))
        return *sharing;
    return *new FrameSharing(&window);
}

} // namespace dp
