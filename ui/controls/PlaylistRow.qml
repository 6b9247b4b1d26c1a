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

    implicitHeight: Math.max(title.implicitHeight, 12) + 2 * 7

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: row.isCurrent ? Theme.white(0.1) : row.hovered ? Theme.white(0.04) : "transparent"
    }
    ThemedText {
        id: number
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: 22
        text: ControlTexts.playlistRowNumber(row.index)
        font.family: Theme.monospaceFamily
        size: 10
        color: Theme.white(0.25)
    }
    ThemedText {
        id: title
        anchors.verticalCenter: parent.verticalCenter
        x: number.x + number.width + 10
        width: (bars.visible ? bars.x - 10 : row.width - 10) - x
        text: row.presets.titleForVideo(row.url)
        size: 12
        color: row.isCurrent ? "white" : Theme.white(0.55)
    }
    EqualizerBars {
        id: bars
        x: row.width - 10 - width
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 12
        visible: row.isCurrent
        isPlaying: row.isPlaying
    }
}
