import QtQuick
import Driftpane.Controls

// One row of the playlist: its number, the video's title (a preset's title for a preset of the bundle, else the
// file name without its extension) and, on the current row, the playing indicator. The whole row takes clicks,
// without press feedback.
PlainButton {
    id: row

    required property int index
    required property string url
    required property bool isCurrent
    required property bool isPlaying
    required property PresetCatalogue presets

    topPadding: 7
    bottomPadding: 7
    leftPadding: 10
    rightPadding: 10

    contentItem: Item {
        implicitHeight: Math.max(title.implicitHeight, 12)
        ThemedText {
            id: number
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            text: ControlTexts.playlistRowNumber(row.index)
            font.family: Theme.monospaceFamily
            size: 10
            color: Theme.white(0.25)
        }
        ThemedText {
            id: title
            anchors.verticalCenter: parent.verticalCenter
            x: number.width + 10
            width: parent.width - x - (bars.visible ? bars.width + 10 : 0)
            text: row.presets.titleForVideo(row.url)
            size: 12
            color: row.isCurrent ? "white" : Theme.white(0.55)
        }
        EqualizerBars {
            id: bars
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 12
            visible: row.isCurrent
            isPlaying: row.isPlaying
        }
    }
    background: Rectangle {
        radius: 7
        color: row.isCurrent ? Theme.white(0.1) : row.hovered ? Theme.white(0.04) : "transparent"
    }
}
