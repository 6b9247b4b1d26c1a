import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard
import Driftpane.Gallery
import Driftpane.Settings

// The dashboard window's content: the sidebar, always 230 wide, and beside it the page of the router's section.
// A page is built afresh each time its section is chosen (so it starts from its initial state) and fades in over
// the old one, which fades out and goes.
//
// The program hands the root everything the pages work on, as required properties set when the window is made;
// each page's Component below passes a page what it needs.
Rectangle {
    id: root

    required property WallpaperController controller
    required property VideoLibraryManager library
    required property DashboardRouter router
    required property PresetCatalogue presets
    required property ShellActions shell
    required property GalleryServices gallery

    color: Theme.background

    SidebarView {
        id: sidebar
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: 230
        controller: root.controller
        router: root.router
    }

    // The pages of the six sections.
    Component {
        id: nowPlayingPage
        NowPlayingView { controller: root.controller; library: root.library; presets: root.presets; shell: root.shell }
    }
    Component {
        id: liveWallpapersPage
        PresetsView { controller: root.controller; router: root.router; gallery: root.gallery }
    }
    Component {
        id: libraryPage
        LibraryView { controller: root.controller; library: root.library; shell: root.shell }
    }
    Component {
        id: recentsPage
        RecentsView { controller: root.controller; library: root.library; shell: root.shell }
    }
    Component {
        id: favoritesPage
        FavoritesView { controller: root.controller; library: root.library; shell: root.shell }
    }
    Component { id: settingsPage; PreferencesView { controller: root.controller; shell: root.shell } }

    function pageFor(sectionTitle) {
        switch (sectionTitle) {
        case "Live Wallpapers": return liveWallpapersPage
        case "Library": return libraryPage
        case "Recents": return recentsPage
        case "Favorites": return favoritesPage
        case "Settings": return settingsPage
        default: return nowPlayingPage
        }
    }

    Item {
        id: pageArea
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebar.right
        anchors.right: parent.right

        property Item page: null

        function show(animated) {
            if (crossFade.running)
                crossFade.complete()
            crossFade.finish()
            const incoming = root.pageFor(root.router.sectionTitle).createObject(pageArea, { opacity: animated ? 0 : 1 })
            incoming.anchors.fill = pageArea
            const outgoing = page
            page = incoming
            if (!outgoing)
                return
            if (!animated) {
                outgoing.destroy()
                return
            }
            crossFade.outgoing = outgoing
            fadeOut.target = outgoing
            fadeIn.target = incoming
            crossFade.start()
        }

        ParallelAnimation {
            id: crossFade
            property Item outgoing: null
            function finish() {
                if (outgoing)
                    outgoing.destroy()
                outgoing = null
            }
            NumberAnimation {
                id: fadeOut
                property: "opacity"
                to: 0
                duration: Theme.pageFade
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.easeOut
            }
            NumberAnimation {
                id: fadeIn
                property: "opacity"
                to: 1
                duration: Theme.pageFade
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.easeOut
            }
            onFinished: finish()
        }

        Connections {
            target: root.router
            function onSectionTitleChanged() { pageArea.show(true) }
        }
        Component.onCompleted: show(false)
    }
}
