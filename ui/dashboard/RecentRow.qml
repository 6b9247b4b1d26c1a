import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// A list row for one played video: a small still (or the missing-file placeholder), its name and a subtitle, and
// at the end the playing indicator for the current video or a play mark for a file that is there. The whole row
// takes clicks, without press feedback: a click is `activated`, the right button `menuRequested`.
PlainButton {
    id: row

    required property string itemId
    required property string name
    required property string url
    required property bool isAvailable
    required property bool isCurrent
    required property string subtitle
    // Whether the wallpaper runs (its indicator pulses then).
    property bool isPlaying: false

    signal activated()
    signal menuRequested(point at)

    implicitHeight: 40.5 + 2 * 8

    onClicked: activated()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: row.isCurrent ? Theme.white(0.08) : row.hovered ? Theme.white(0.05) : "transparent"
    }
    Item {
        id: still
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 72
        height: 40.5
        MissingFilePlaceholder {
            anchors.fill: parent
            visible: !row.isAvailable
            large: false
            radius: 6
        }
        VideoThumbnailView {
            anchors.fill: parent
            visible: row.isAvailable
            url: row.url
            radius: 6
        }
    }
    Column {
        anchors.left: still.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        ThemedText {
            width: parent.width
            text: row.name
            size: 12
            weight: Font.Medium
            color: Theme.white(row.isAvailable ? 0.85 : 0.4)
        }
        ThemedText {
            width: parent.width
            visible: text !== ""
            text: row.subtitle
            size: 10
            color: Theme.white(0.35)
        }
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: row.isCurrent ? 14 : row.isAvailable ? playMark.implicitWidth : 0
        height: 18
        EqualizerBars {
            anchors.centerIn: parent
            width: 14
            height: 12
            visible: row.isCurrent
            isPlaying: row.isPlaying
        }
        Symbol {
            id: playMark
            anchors.centerIn: parent
            visible: !row.isCurrent && row.isAvailable
            name: "play.circle"
            size: 18
            color: Theme.white(row.hovered ? 0.75 : 0.25)
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => row.menuRequested(Qt.point(mouse.x, mouse.y))
    }
}
