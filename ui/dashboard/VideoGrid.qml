import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The Library and Favorites grids: a scrolling page of VideoCards in the dashboard's columns (as many as fit at
// 190 or more, 16 apart, at most 260 each, the block centred), rows 18 apart, under the page's header, 30 points
// in from the sides, 44 from the top. Only the cards near what is on screen exist. With no entries the `empty`
// view shows under the header instead.
GridView {
    id: grid

    required property VideoListModel videos
    required property ShellActions shell
    property bool isPlaying: false
    // The page's header (a PageHeader) and what an empty page shows.
    property Component headerContent
    property Component empty
    // Between the header and the first row.
    property real headerSpacing: 22

    readonly property real available: Math.max(0, width - 60)
    readonly property int columnCount: DashboardGrid.columnCount(available)
    readonly property real columnWidth: DashboardGrid.columnWidth(available)
    readonly property real block: columnCount * columnWidth + (columnCount - 1) * DashboardGrid.columnSpacing
    // Each cell holds a card and half the spacing on either side of it.
    readonly property real sideInset: 30 + (available - block) / 2 - DashboardGrid.columnSpacing / 2

    model: videos
    cellWidth: columnWidth + DashboardGrid.columnSpacing
    cellHeight: cardHeight.implicitHeight + DashboardGrid.rowSpacing
    leftMargin: sideInset
    rightMargin: Math.max(0, width - sideInset - columnCount * cellWidth)
    topMargin: 44
    bottomMargin: 30 - DashboardGrid.rowSpacing
    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 0
    reuseItems: false
    keyNavigationEnabled: true
    // The page takes the keyboard (the Menu key opens the menu of the card under the pointer).
    Component.onCompleted: forceActiveFocus()
    currentIndex: -1
    highlightFollowsCurrentItem: false

    // The card's height for the column width (every card is as tall).
    VideoCard {
        id: cardHeight
        visible: false
        width: grid.columnWidth
        itemId: ""; name: "Ag"; url: ""; isAvailable: false; isFavorite: false; isCurrent: false; subtitle: "Ag"
    }

    header: Item {
        width: grid.width
        height: headerLoader.height + grid.headerSpacing
        Loader {
            id: headerLoader
            // The header runs from 30 in on the left to 30 in on the right of the page.
            x: 30 - grid.sideInset
            width: grid.available
            sourceComponent: grid.headerContent
        }
    }
    footer: Item {
        width: grid.width
        height: grid.count === 0 && emptyLoader.item ? emptyLoader.height : 0
        Loader {
            id: emptyLoader
            x: 30 - grid.sideInset
            width: grid.available
            active: grid.count === 0
            sourceComponent: grid.empty
        }
    }

    delegate: Item {
        id: cell
        required property int index
        required property string itemId
        required property string name
        required property string url
        required property bool isAvailable
        required property bool isFavorite
        required property bool isCurrent
        required property string subtitle

        width: grid.cellWidth
        height: grid.cellHeight

        VideoCard {
            id: card
            x: DashboardGrid.columnSpacing / 2
            width: grid.columnWidth
            itemId: cell.itemId
            name: cell.name
            url: cell.url
            isAvailable: cell.isAvailable
            isFavorite: cell.isFavorite
            isCurrent: cell.isCurrent
            subtitle: cell.subtitle
            onActivated: grid.videos.play(cell.itemId)
            onMenuRequested: (at) => menu.openFor(cell.itemId, card, at)
            onHoveredChanged: if (hovered) grid.currentIndex = cell.index
        }
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Menu && currentItem) {
            const card = currentItem.children[0]
            menu.openFor(currentItem.itemId, card, Qt.point(card.width / 2, card.height / 2))
            event.accepted = true
        }
    }

    VideoItemMenu {
        id: menu
        videos: grid.videos
        shell: grid.shell
    }
}
