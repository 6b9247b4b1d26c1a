import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// Now Playing's playlist: "Playlist" with how many videos and how often they change, then one row per video in
// play order, the current one marked; a row plays its video. The card is as tall as all of its rows, but only the
// rows in the part of it on screen are made: a playlist of thousands costs what a screenful does.
CardSurface {
    id: card

    required property WallpaperController controller
    required property PresetCatalogue presets
    // The part of the page on screen, from the card's top edge down.
    property real shownTop: 0
    property real shownHeight: height

    // The list, taken from the controller once per change.
    readonly property var items: controller.playlist
    readonly property int count: items.length

    implicitHeight: body.implicitHeight + 2 * 14

    Column {
        id: body
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        Row {
            spacing: 8
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Playlist"
                size: 15
                weight: Font.DemiBold
                color: "white"
            }
            ThemedText {
                anchors.verticalCenter: parent.verticalCenter
                text: NowPlayingTexts.playlistSummary(card.count, card.controller.playlistIntervalMinutes)
                size: 11
                color: Theme.white(0.35)
            }
        }
        Item {
            id: rows

            readonly property real pitch: sizing.implicitHeight + body.spacing
            // Enough rows for a screenful; the first of them is the first row on screen.
            readonly property int made: Math.min(card.count, Math.ceil(card.shownHeight / pitch) + 1)
            readonly property int first: Math.max(0, Math.min(card.count - made,
                                                              Math.floor((card.shownTop - body.y - rows.y) / pitch)))

            width: body.width
            height: Math.max(0, card.count * pitch - body.spacing)

            // Every row is as tall as this one, which is never shown.
            PlaylistRow {
                id: sizing
                visible: false
                index: 0
                url: ""
                isCurrent: false
                isPlaying: false
                presets: card.presets
            }

            Repeater {
                model: rows.made
                Item {
                    id: slot
                    required property int index
                    // Each made row keeps its place modulo their number: scrolling by a row moves one of them.
                    readonly property int position: rows.first + ((index - rows.first) % rows.made + rows.made)
                                                    % rows.made
                    y: position * rows.pitch
                    width: rows.width
                    height: sizing.implicitHeight

                    PlaylistRow {
                        anchors.fill: parent
                        index: slot.position
                        url: card.items[slot.position]
                        isCurrent: slot.position === card.controller.currentPlaylistIndex
                        isPlaying: card.controller.isRunning
                        presets: card.presets
                        onClicked: card.controller.playPlaylistItem(slot.position)
                    }
                }
            }
        }
    }
}
