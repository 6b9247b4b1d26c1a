import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls

// A small slider from 0 to 1 in the dashboard's dark look: a thin track, its filled part and a round knob.
// Only the user moving it is `moved`; a value from outside the range shows at the nearest end.
Slider {
    id: slider

    from: 0
    to: 1
    padding: 0
    implicitHeight: 16

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: slider.availableWidth
        height: 3
        Rectangle {
            anchors.fill: parent
            radius: 1.5
            color: Theme.white(0.18)
        }
        Rectangle {
            width: slider.visualPosition * parent.width
            height: parent.height
            radius: 1.5
            color: Theme.white(0.75)
        }
    }
    handle: Rectangle {
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        width: 12
        height: 12
        radius: 6
        color: slider.pressed ? Qt.rgba(0.85, 0.85, 0.87, 1) : "white"
    }
}
