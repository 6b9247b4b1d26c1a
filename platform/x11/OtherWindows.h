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

} // namespace dp
