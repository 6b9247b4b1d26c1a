import QtQuick
import Driftpane.Controls

// One capsule of the Settings page's tab bar: the tab's symbol and title, black on white when it is the selected
// tab, else white at 0.8 on white at 0.08. The whole capsule takes the click.
PlainButton {
    id: button

    property string title
    property string symbol
    property bool selected: false

    readonly property color foreground: selected ? "black" : Theme.white(0.8)

    implicitWidth: content.implicitWidth + 24
    implicitHeight: content.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.selected ? "white" : Theme.white(0.08)
    }
    Row {
        id: content
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 11
            weight: Font.DemiBold
            color: button.foreground
        }
        ThemedText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.title
            size: 12
            weight: Font.DemiBold
            color: button.foreground
        }
    }
}
