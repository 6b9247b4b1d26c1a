import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// The Live Wallpapers page: the hero carousel of the featured presets, the category chips and the grid of the
// chosen category's preset cards, in one vertical scroll on black; and the detail sheet of a preset while one is
// chosen. Previews and the hero's timer rest while the page can't be seen (its window hidden or minimised, the
// screen locked or asleep).
Item {
    id: page

    required property WallpaperController controller
    required property DashboardRouter router
    required property GalleryServices gallery

    PresetsViewModel {
        id: pageModel
        gallery: page.gallery
        controller: page.controller
        router: page.router
        windowExposed: exposure.exposed
    }
    WindowExposure { id: exposure }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: scroller.width

            GalleryHero {
                width: parent.width
                height: 420
                viewModel: pageModel
                gallery: page.gallery
            }

            // The chips, in a row of their own that scrolls sideways when it is wider than the page.
            Flickable {
                width: parent.width
                height: chips.height + 40
                contentWidth: chips.width + 48
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                interactive: contentWidth > width
                Row {
                    id: chips
                    x: 24
                    y: 20
                    spacing: 8
                    Repeater {
                        model: pageModel.categories
                        CategoryChip {
                            required property var modelData
                            anchors.verticalCenter: parent.verticalCenter
                            label: modelData.label
                            symbol: modelData.symbol
                            selected: pageModel.selectedCategory === modelData.label
                            onClicked: pageModel.selectCategory(modelData.label)
                        }
                    }
                }
            }

            Item {
                id: gridArea
                width: parent.width
                height: grid.height + 48
                readonly property real available: width - 48
                readonly property int columns: pageModel.gridColumnCount(available)
                readonly property real columnWidth: pageModel.gridColumnWidth(available)

                GridView {
                    id: grid
                    x: 24 + (gridArea.available - (gridArea.columns * gridArea.columnWidth + (gridArea.columns - 1) * 14)) / 2
                    width: gridArea.columns * cellWidth
                    height: Math.max(0, Math.ceil(count / gridArea.columns) * cellHeight - 20)
                    cellWidth: gridArea.columnWidth + 14
                    cellHeight: cardHeight + 20
                    interactive: false
                    model: pageModel.presets
                    // Every card is as high as the first: the picture, the space and two lines of text.
                    property real cardHeight: 190

                    delegate: PresetCard {
                        width: gridArea.columnWidth
                        gallery: page.gallery
                        active: pageModel.active
                        onPlay: pageModel.playPreset(preset.filename)
                        onInfo: pageModel.showDetails(preset.filename)
                        Component.onCompleted: grid.cardHeight = implicitHeight
                    }

                    // The grid's change follows the chips' spring (response 0.28 s, damping fraction 0.825): it
                    // settles in about 0.3 s. Eased animations rather than spring animations, which a view's
                    // transitions can't take over when another change comes before they end (the cards they
                    // were moving would stay where they were).
                    add: Transition {
                        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.OutCubic }
                    }
                    remove: Transition {
                        NumberAnimation { property: "opacity"; to: 0; duration: 300; easing.type: Easing.OutCubic }
                    }
                    displaced: Transition {
                        NumberAnimation { properties: "x,y"; duration: 300; easing.type: Easing.OutCubic }
                    }
                }
            }
        }
    }

    Loader {
        active: pageModel.selectedPreset.filename !== undefined
        sourceComponent: PresetDetailSheet {
            viewModel: pageModel
            gallery: page.gallery
            controller: page.controller
            preset: pageModel.selectedPreset
            Component.onCompleted: open()
        }
    }
}
