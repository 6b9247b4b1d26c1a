import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The Favorites page: a grid of the favourites (presets too), newest added first, with "Play All" while two or
// more of their files are there, or a placeholder when there are none.
Item {
    id: page

    required property WallpaperController controller
    required property VideoLibraryManager library
    required property ShellActions shell

    VideoListModel {
        id: videos
        library: page.library
        controller: page.controller
        kind: VideoListModel.Kind.Favorites
        // Its dates are kept current while the page can be seen.
        active: page.visible && page.Window.window !== null && page.Window.visibility !== Window.Hidden
                && page.Window.visibility !== Window.Minimized
    }

    DashboardBackground {
        anchors.fill: parent
    }

    VideoGrid {
        anchors.fill: parent
        videos: videos
        shell: page.shell
        headerSpacing: 22
        headerContent: PageHeader {
            title: "Favorites"
            PillButton {
                visible: videos.availableUrls.length >= 2
                icon: "play.fill"
                label: "Play All"
                style: PillButton.Secondary
                onClicked: videos.playAll()
            }
        }
        empty: EmptyStateView {
            icon: "heart"
            title: "No Favorites Yet"
            message: "Right-click any wallpaper and choose Add to Favorites."
        }
    }
}
