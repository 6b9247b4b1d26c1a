import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The Now Playing page: the header (title, status line and the open, favourite and turn-off buttons), the last
// error, the hero card, and while a wallpaper is active its transport, display and mood cards, and the playlist
// card while a playlist plays. Files dropped anywhere on the page go to the shell to be played as they are.
Item {
    id: page

    required property WallpaperController controller
    required property VideoLibraryManager library
    required property PresetCatalogue presets
    required property ShellActions shell

    property bool isHoveringDrop: false

    NowPlayingModel {
        id: nowPlaying
        controller: page.controller
        library: page.library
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

        Column {
            id: column
            // At most 1100 wide with its padding of 30 on either side, centred.
            readonly property real padded: Math.min(scroller.width, 1100)
            x: (scroller.width - padded) / 2 + 30
            y: 44
            width: padded - 60
            spacing: 18

            Item {
                id: header
                width: parent.width
                height: Math.max(titles.implicitHeight, pills.implicitHeight)
                Column {
                    id: titles
                    anchors.left: parent.left
                    anchors.right: pills.left
                    anchors.rightMargin: 12
                    spacing: 4
                    ThemedText {
                        width: parent.width
                        text: "Now Playing"
                        size: 28
                        weight: Font.Bold
                        color: "white"
                    }
                    ThemedText {
                        width: parent.width
                        text: NowPlayingTexts.statusLine(page.controller.isActive, page.controller.currentVideoName,
                                                         page.controller.statusText)
                        size: 13
                        color: Theme.white(0.5)
                    }
                }
                Row {
                    id: pills
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: 8
                    PillButton {
                        icon: "folder.badge.plus"
                        label: "Open Video"
                        style: PillButton.Secondary
                        onClicked: page.shell.chooseVideos()
                    }
                    PillButton {
                        visible: page.controller.currentVideoURL !== ""
                        icon: nowPlaying.favoriteIcon
                        label: "Favorite"
                        style: PillButton.Secondary
                        onClicked: nowPlaying.toggleFavorite()
                    }
                    PillButton {
                        visible: page.controller.isActive
                        icon: "power"
                        label: "Turn Off"
                        style: PillButton.Destructive
                        onClicked: page.controller.turnOff(true, page.controller.smoothTransitions ? 0.45 : 0)
                    }
                }
            }

            Loader {
                width: parent.width
                active: page.controller.lastError !== ""
                visible: active
                sourceComponent: ErrorBanner {
                    text: page.controller.lastError
                    onDismissed: page.controller.lastError = ""
                }
            }

            HeroCard {
                width: parent.width
                controller: page.controller
                isHoveringDrop: page.isHoveringDrop
                onChooseRequested: page.shell.chooseVideos()
            }

            Loader {
                width: parent.width
                active: page.controller.isActive
                visible: active
                sourceComponent: TransportCard { controller: page.controller }
            }
            Loader {
                width: parent.width
                active: page.controller.isActive
                visible: active
                sourceComponent: DisplayCard { controller: page.controller }
            }
            Loader {
                width: parent.width
                active: page.controller.isActive
                visible: active
                sourceComponent: MoodCard { model: nowPlaying }
            }
            Loader {
                id: playlist
                width: parent.width
                active: page.controller.isPlaylistMode && page.controller.playlist.length > 0
                visible: active
                sourceComponent: PlaylistCard {
                    controller: page.controller
                    presets: page.presets
                    shownTop: scroller.contentY - column.y - playlist.y
                    shownHeight: scroller.height
                }
            }
        }
    }

    // The whole page takes dropped files; the drop is always taken.
    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: (drag) => page.isHoveringDrop = drag.hasUrls
        onExited: page.isHoveringDrop = false
        onDropped: (drop) => {
            page.isHoveringDrop = false
            page.shell.openVideos(drop.urls)
            drop.accept(Qt.CopyAction)
        }
    }
}
