import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// The hero's caption for one featured preset, at the hero's bottom-left: its category, its title over a soft
// shadow, its resolution, duration and size in pills, and the "Set as Wallpaper" and "Details" buttons. It comes
// in from the bottom edge and fades in over 0.35 s (ease-out); a leaving caption (`leave`) goes the same way out.
Item {
    id: caption

    required property var preset
    // Whether it comes in moving (every caption after the page's first).
    property bool arrives: false

    signal play()
    signal details()

    // The stack, padded 36 left and right and 30 at the bottom.
    implicitHeight: stack.implicitHeight + 30

    function leave() {
        arrival.stop()
        departure.start()
    }

    Column {
        id: stack
        x: 36
        width: parent.width - 72
        y: parent.height - 30 - height + caption.shift
        spacing: 10

        ThemedText {
            text: caption.preset.categoryCaption
            size: 10
            weight: Font.DemiBold
            font.letterSpacing: 2.5
            color: Theme.white(0.6)
        }

        ShadowedText {
            width: Math.min(implicitWidth, parent.width)
            text: caption.preset.title
            size: 38
            weight: Font.ExtraBold
            firstColor: "white"
            secondColor: "white"
            shadowColor: Theme.black(0.7)
            shadowRadius: 8
        }

        Row {
            spacing: 8
            Repeater {
                model: [caption.preset.resolution, caption.preset.duration, caption.preset.fileSize]
                Rectangle {
                    required property string modelData
                    width: pillText.implicitWidth + 16
                    height: pillText.implicitHeight + 6
                    radius: height / 2
                    color: GalleryStyle.material(0.6)
                    ThemedText {
                        id: pillText
                        anchors.centerIn: parent
                        text: parent.modelData
                        size: 10
                        weight: Font.DemiBold
                        color: Theme.white(0.8)
                    }
                }
            }
        }

        Row {
            spacing: 10
            HeroButton {
                symbol: "play.fill"
                label: "Set as Wallpaper"
                foreground: "black"
                fill: "white"
                onClicked: caption.play()
            }
            HeroButton {
                symbol: "info.circle"
                label: "Details"
                foreground: "white"
                fill: GalleryStyle.material(0.6)
                outline: Theme.white(0.22)
                onClicked: caption.details()
            }
        }
    }

    // How far below its place the stack is: its own height while it comes in or goes, 0 in place.
    property real shift: 0
    opacity: 1

    ParallelAnimation {
        id: arrival
        NumberAnimation { target: caption; property: "shift"; from: caption.implicitHeight; to: 0; duration: 350; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOut }
        NumberAnimation { target: caption; property: "opacity"; from: 0; to: 1; duration: 350; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOut }
    }
    ParallelAnimation {
        id: departure
        NumberAnimation { target: caption; property: "shift"; to: caption.implicitHeight; duration: 350; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOut }
        NumberAnimation { target: caption; property: "opacity"; to: 0; duration: 350; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOut }
        onFinished: caption.destroy()
    }

    Component.onCompleted: if (arrives) arrival.start()
}
