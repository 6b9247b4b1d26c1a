import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls
import Driftpane.Dashboard

// Now Playing's transport: the scrubber and its times (for a video with a duration), then previous / play-pause /
// next (previous and next in a playlist), the mute button and volume slider, and the speed menu. Dragging the
// scrubber moves its fill and left time only; letting go seeks every display there.
CardSurface {
    id: card

    required property WallpaperController controller
    // The fraction being dragged, or undefined.
    property var scrubFraction: undefined

    readonly property bool running: controller.isRunning
    readonly property bool hasDuration: controller.currentDuration > 0
    readonly property real progress: NowPlayingTexts.transportProgress(scrubFraction, controller.currentTime,
                                                                       controller.currentDuration)
    readonly property bool muted: controller.isMuted

    implicitHeight: body.implicitHeight + 2 * 16

    Column {
        id: body
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        Item {
            id: scrubber
            visible: card.hasDuration
            width: parent.width
            height: 14
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 4
                radius: 2
                color: Theme.white(0.1)
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(parent.width * card.progress, 4)
                height: 4
                radius: 2
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: (mouse) => card.scrubFraction = NowPlayingTexts.scrubberFraction(mouse.x, width)
                onPositionChanged: (mouse) => {
                    if (pressed)
                        card.scrubFraction = NowPlayingTexts.scrubberFraction(mouse.x, width)
                }
                onReleased: (mouse) => {
                    const fraction = NowPlayingTexts.scrubberFraction(mouse.x, width)
                    card.scrubFraction = undefined
                    card.controller.seekToFraction(fraction)
                }
                onCanceled: card.scrubFraction = undefined
            }
        }
        Item {
            visible: card.hasDuration
            width: parent.width
            height: elapsed.implicitHeight
            ThemedText {
                id: elapsed
                text: NowPlayingTexts.formatTime(card.progress * card.controller.currentDuration)
                font.family: Theme.monospaceFamily
                size: 10
                color: Theme.white(0.4)
            }
            ThemedText {
                anchors.right: parent.right
                text: NowPlayingTexts.formatTime(card.controller.currentDuration)
                font.family: Theme.monospaceFamily
                size: 10
                color: Theme.white(0.4)
            }
        }

        Item {
            width: parent.width
            height: 44
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                CircularTransport {
                    id: previous
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.controller.isPlaylistMode
                    icon: "backward.fill"
                    size: 13
                    onClicked: card.controller.previousItem()
                    HelpTip { text: "Previous in playlist"; shown: previous.hovered }
                }
                PressableButton {
                    id: playPause
                    width: 44
                    height: 44
                    onClicked: card.running ? card.controller.pause() : card.controller.resume()
                    SoftShadow {
                        x: -10
                        y: -10
                        width: 64
                        height: 64
                        cornerRadius: 22
                        blur: 10
                        offsetY: 3
                        color: Theme.black(0.3)
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 22
                        color: "white"
                    }
                    Symbol {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: card.running ? 0 : 1
                        name: card.running ? "pause.fill" : "play.fill"
                        size: 15
                        weight: Font.Bold
                        color: "black"
                    }
                    HelpTip { text: card.running ? "Pause" : "Play"; shown: playPause.hovered }
                }
                CircularTransport {
                    id: next
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.controller.isPlaylistMode
                    icon: "forward.fill"
                    size: 13
                    onClicked: card.controller.nextItem()
                    HelpTip { text: "Next in playlist"; shown: next.hovered }
                }
            }

            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    PlainButton {
                        id: mute
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        onClicked: card.controller.isMuted = !card.controller.isMuted
                        Symbol {
                            anchors.centerIn: parent
                            name: NowPlayingTexts.muteSymbol(card.muted, card.controller.volume)
                            size: 12
                            color: Theme.white(card.muted ? 0.4 : 0.75)
                        }
                        HelpTip { text: card.muted ? "Unmute" : "Mute"; shown: mute.hovered }
                    }
                    VolumeSlider {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 90
                        enabled: !card.muted
                        opacity: card.muted ? 0.4 : 1
                        value: card.controller.volume
                        onMoved: card.controller.volume = value
                    }
                }
                SpeedMenuButton {
                    anchors.verticalCenter: parent.verticalCenter
                    controller: card.controller
                }
            }
        }
    }
}
