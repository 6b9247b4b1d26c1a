import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The Recents page: the last 20 videos played, the latest first, one row each, with "Clear" while there are any,
// or a placeholder when there are none. The rows are few, so all of them are built.
Item {
    id: page

    required property WallpaperController controller
    required property VideoLibraryManager library
    required property ShellActions shell

    VideoListModel {
        id: videos
        library: page.library
        controller: page.controller
        kind: VideoListModel.Kind.Recents
        // Its dates are kept current while the page can be seen.
        active: page.visible && page.Window.window !== null && page.Window.visibility !== Window.Hidden
                && page.Window.visibility !== Window.Minimized
    }

    DashboardBackground {
        anchors.fill: parent
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + 30
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        // The page takes the keyboard (the Menu key opens the menu of the row under the pointer).
        Component.onCompleted: forceActiveFocus()

        Column {
            id: column
            x: 30
            y: 44
            width: scroller.width - 60
            spacing: 18

            PageHeader {
                width: parent.width
                title: "Recents"
                PillButton {
                    visible: videos.count > 0
                    icon: "trash"
                    label: "Clear"
                    style: PillButton.Secondary
                    onClicked: videos.clearRecents()
                }
            }
            EmptyStateView {
                width: parent.width
                visible: videos.count === 0
                icon: "clock"
                title: "No Recent Wallpapers"
                message: "Wallpapers you play will appear here."
            }
            Column {
                id: rows
                width: parent.width
                visible: videos.count > 0
                spacing: 4
                property int current: -1
                Repeater {
                    id: repeater
                    model: videos
                    RecentRow {
                        id: recentRow
                        required property int index
                        width: rows.width
                        isPlaying: page.controller.isRunning
                        onActivated: videos.play(itemId)
                        onMenuRequested: (at) => menu.openFor(itemId, recentRow, at)
                        onHoveredChanged: if (hovered) rows.current = index
                    }
                }
            }
        }

        Keys.onPressed: (event) => {
            const row = repeater.itemAt(rows.current)
            if (event.key === Qt.Key_Menu && row) {
                menu.openFor(row.itemId, row, Qt.point(row.width / 2, row.height / 2))
                event.accepted = true
            }
        }
    }

    VideoItemMenu {
        id: menu
        videos: videos
        shell: page.shell
    }
}
