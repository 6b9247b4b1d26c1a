import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// Now Playing's playlist: "Playlist" with how many videos and how often they change, then one row per video in
// play order, the current one marked; a row plays its video.
CardSurface {
    id: card

    required property WallpaperController controller
    required property PresetCatalogue presets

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
                text: NowPlayingTexts.playlistSummary(card.controller.playlist.length,
                                                      card.controller.playlistIntervalMinutes)
                size: 11
                color: Theme.white(0.35)
            }
        }
        Repeater {
            model: card.controller.playlist
            PlaylistRow {
                required property string modelData
                width: body.width
                url: modelData
                isCurrent: index === card.controller.currentPlaylistIndex
                isPlaying: card.controller.isRunning
                presets: card.presets
                onClicked: card.controller.playPlaylistItem(index)
            }
        }
    }
}
