import QtQuick
import Driftpane.Controls

// A button that is exactly what it shows: all of its rectangle takes clicks (also where it is empty), `hovered`
// follows the pointer and `clicked` comes once per click. Its content goes inside it, filling it or sizing it.
// With `pressFeedback` the content shrinks to 0.96 about its centre and dims to 0.85 while pressed, on a spring
// (response 0.22 s, damping fraction 0.7); the area that takes clicks stays as it is.
Item {
    id: control

    property bool pressFeedback: false
    readonly property alias hovered: area.containsMouse
    readonly property alias pressed: area.pressed
    default property alias content: body.data

    signal clicked()

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.clicked()
    }

    Item {
        id: body
        anchors.fill: parent
        scale: control.pressFeedback && control.pressed ? Theme.pressedScale : 1
        opacity: control.pressFeedback && control.pressed ? Theme.pressedOpacity : 1
        Behavior on scale {
            enabled: control.pressFeedback
            Spring { response: Theme.pressResponse; dampingFraction: Theme.pressDamping }
        }
        Behavior on opacity {
            enabled: control.pressFeedback
            Spring { response: Theme.pressResponse; dampingFraction: Theme.pressDamping }
        }
    }
}
