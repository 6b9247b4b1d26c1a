import QtQuick
import Driftpane.Controls

// The sidebar's small card of the active wallpaper: its level meter, name and status and a pause / resume button.
// A click on the card outside the button is `clicked`. When the wallpaper is turned off the card keeps what it
// showed last while it goes.
PlainButton {
    id: card

    required property WallpaperController controller

    // What the card shows, following the controller while a video is on. Turning off clears the video's location
    // first, so the texts and the meter hold the last video's while the controller's fall back to "No Wallpaper".
    readonly property bool following: controller.isActive && controller.currentVideoURL !== ""
    property bool running: false
    property string videoName
    property string status
    Binding on running { when: card.following; value: card.controller.isRunning; restoreMode: Binding.RestoreNone }
    Binding on videoName { when: card.following; value: card.controller.currentVideoName; restoreMode: Binding.RestoreNone }
    Binding on status { when: card.following; value: card.controller.statusText; restoreMode: Binding.RestoreNone }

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
            text: card.videoName
            size: 11
            weight: Font.Medium
            color: Qt.rgba(1, 1, 1, Theme.primary.a * 0.85)
        }
        ThemedText {
            width: parent.width
            text: card.status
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
