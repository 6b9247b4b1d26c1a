import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls
import Driftpane.Dashboard

// The context menu of a video's card or row: "Set as Wallpaper", the favourite toggle, "Show in File Manager"
// (not for a preset), a line, and removal; an entry whose file is gone offers removal only. One menu serves a
// whole page: openFor(itemId) fills it for that entry and opens it at the pointer (or at `at` in `item`).
DarkMenu {
    id: menu

    required property VideoListModel videos
    required property ShellActions shell

    property string itemId
    // What had the keyboard before the menu took it; it gets it back when the menu closes.
    property Item keyboardOwner: null

    onClosed: {
        if (keyboardOwner)
            keyboardOwner.forceActiveFocus()
        keyboardOwner = null
    }

    function openFor(itemId, item, at) {
        while (count > 0)
            takeItem(0).destroy()
        menu.itemId = itemId
        for (const entry of videos.menuEntries(itemId)) {
            if (entry.action === "divider")
                addItem(separator.createObject(null))
            else
                addItem(entryItem.createObject(null, { text: entry.title, destructive: entry.destructive,
                                                      verb: entry.action, url: entry.url }))
        }
        if (count === 0)
            return
        fitItems()
        const window = item ? item.Window.window : null
        keyboardOwner = window ? window.activeFocusItem : null
        if (item)
            popup(item, at.x, at.y)
        else
            popup()
    }

    function perform(name, url) {
        switch (name) {
        case "play": videos.play(itemId); break
        case "toggleFavorite": videos.toggleFavorite(itemId); break
        case "showInFileManager": shell.showInFileManager(url); break
        case "remove": videos.remove(itemId); break
        }
    }

    Component {
        id: entryItem
        DarkMenuItem {
            property string verb
            property string url
            onTriggered: menu.perform(verb, url)
        }
    }
    Component {
        id: separator
        DarkMenuSeparator {}
    }
}
