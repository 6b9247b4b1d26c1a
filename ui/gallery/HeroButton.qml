import QtQuick
import Driftpane.Controls

// A capsule button of the hero: a symbol and a label at 13 pt bold, 7 apart, padded 10 above and below and 18
// at the sides, on a fill, with an optional 1 pt outline.
PlainButton {
    id: button

    property string symbol
    property string label
    property color foreground: "white"
    property color fill: "white"
    property color outline: "transparent"

    implicitWidth: row.implicitWidth + 36
    implicitHeight: row.implicitHeight + 20

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.fill
        border.width: button.outline.a > 0 ? 1 : 0
        border.color: button.outline
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 7
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: button.symbol
            size: 13
            weight: Font.Bold
            color: button.foreground
        }
        ThemedText {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            size: 13
            weight: Font.Bold
            color: button.foreground
        }
    }
}
