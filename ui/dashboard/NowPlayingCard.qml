import QtQuick
import Driftpane.Controls

// The sidebar's small card of the active wallpaper: its level meter, name and status and a pause / resume button.
// A click on the card outside the button is `clicked`.
PlainButton {
    id: card

    required property WallpaperController controller
    readonly property bool running: controller.isRunning

    implicitHeight: Math.max(texts.implicitHeight, 22) + 2 * 8

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: Theme.white(0.06)
    }
    EqualizerBars {
        id: meter
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        isPlaying: card.running
    }
    Column {
        id: texts
        anchors.left: meter.right
        anchors.leftMargin: 8
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        ThemedText {
            width: parent.width
            text: card.controller.currentVideoName
            size: 11
            weight: Font.Medium
            color: Qt.rgba(1, 1, 1, Theme.primary.a * 0.85)
        }
        ThemedText {
            width: parent.width
            text: card.controller.statusText
            size: 9
            color: Theme.secondary
        }
    }
    PlainButton {
        id: toggle
        x: card.width - 10 - width
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        onClicked: card.running ? card.controller.pause() : card.controller.resume()
        Symbol {
            anchors.centerIn: parent
            name: card.running ? "pause.fill" : "play.fill"
            size: 10
            weight: Font.DemiBold
            color: Theme.secondary
        }
        HelpTip {
            text: card.running ? "Pause" : "Resume"
            shown: toggle.hovered
        }
    }
}
