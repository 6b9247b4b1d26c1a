import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The Library page: a grid of the user's own videos, newest added first, under the title and its buttons ("Play
// All" while two or more files are there, "Add Videos"), or a placeholder when there are none. Files dropped on
// the page, or chosen with "Add Videos", join the library without playing.
Item {
    id: page

    required property WallpaperController controller
    required property VideoLibraryManager library
    required property ShellActions shell

    property bool isTargeted: false

    VideoListModel {
        id: videos
        library: page.library
        controller: page.controller
        kind: VideoListModel.Kind.Library
        // Its dates are kept current while the page can be seen.
        active: page.visible && page.Window.window !== null && page.Window.visibility !== Window.Hidden
                && page.Window.visibility !== Window.Minimized
    }

    DashboardBackground {
        anchors.fill: parent
    }

    VideoGrid {
        id: grid
        anchors.fill: parent
        videos: videos
        shell: page.shell
        headerSpacing: 22
        headerContent: PageHeader {
            title: "Library"
            PillButton {
                visible: videos.availableUrls.length >= 2
                icon: "play.fill"
                label: "Play All"
                style: PillButton.Secondary
                onClicked: videos.playAll()
            }
            PillButton {
                icon: "plus"
                label: "Add Videos"
                style: PillButton.Primary
                onClicked: panel.open()
            }
        }
        empty: EmptyStateView {
            icon: "film.stack"
            title: "Your Library Is Empty"
            message: "Drop videos anywhere in this window, or click Add Videos.\nSupported: "
                     + NowPlayingTexts.supportedFormats + "."
        }
    }

    OpenPanel {
        id: panel
        title: "Choose Videos"
        prompt: "Add"
        onChosen: (paths) => videos.addVideoPaths(paths)
    }

    DropOutline {
        visible: page.isTargeted
    }

    DropArea {
        anchors.fill: parent
        keys: ["text/uri-list"]
        onEntered: (drag) => page.isTargeted = drag.hasUrls
        onExited: page.isTargeted = false
        onDropped: (drop) => {
            page.isTargeted = false
            // Handled only when a video was kept.
            if (videos.addVideos(drop.urls) > 0)
                drop.accept(Qt.CopyAction)
            else
                drop.accepted = false
        }
    }
}
