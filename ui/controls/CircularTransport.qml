import QtQuick
import Driftpane.Controls

// A round 34 × 34 transport button bearing one symbol at `size`.
PressableButton {
    id: transport

    property string icon
    property real size: 13

    implicitWidth: 34
    implicitHeight: 34

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.white(transport.hovered ? 0.12 : 0.06)
    }
    Symbol {
        anchors.centerIn: parent
        name: transport.icon
        size: transport.size
        weight: Font.DemiBold
        color: Theme.white(transport.hovered ? 0.85 : 0.55)
    }
}
