#pragma once

#include <QList>
#include <QtGlobal>

namespace dp {

// The windows of the other programs on the desktop, as the window manager keeps them.
class OtherWindows {
public:
    virtual ~OtherWindows() = default;

    // Iconifies the other programs' normal windows on the current workspace that are showing; gives the ones it
    // asked the window manager to iconify.
    virtual QList<quint32> iconifyOthers() = 0;
    // Asks the window manager to show these windows again (those that still exist).
    virtual void showAgain(const QList<quint32>& windows) = 0;
};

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
