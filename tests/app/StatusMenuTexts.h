#pragma once

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace dp::test {

// The menu's item titles in order, "—" for a separator.
inline QStringList menuTexts(const QMenu& menu)
{
    QStringList list;
    for (const QAction* action : menu.actions())
        list << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return list;
}

inline QAction* menuAction(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title)
            return action;
    return nullptr;
}

// The status menu while nothing plays and nothing was saved.
inline const QStringList idleStatusMenuTexts{"Driftpane", "No wallpaper active", "—", "Resume", "Mute Sound",
                                             "Turn Off Live Wallpaper", "—", "Wallpapers", "Open Video…", "—",
                                             "Open Driftpane", "Settings…", "—", "Quit Driftpane"};

} // namespace dp::test
