/*
 * Plays the window manager for tests: windows move between showing and iconified, and showAgain
 * brings back only those still iconified, so an id given twice or never iconified is ignored.
 */
#pragma once

#include "platform/x11/OtherWindows.h"

#include <QList>
#include <utility>

namespace dp {

// Records what was asked, for tests.
class FakeOtherWindows final : public OtherWindows {
public:
    QList<quint32> showing{11, 12};
    QList<quint32> iconified;
    QList<quint32> iconifyOthers() override
    {
        iconified += showing;
        return std::exchange(showing, {});
    }
    void showAgain(const QList<quint32>& windows) override
    {
        for (quint32 window : windows)
            if (iconified.removeAll(window))
                showing << window;
    }
};

} // namespace dp
