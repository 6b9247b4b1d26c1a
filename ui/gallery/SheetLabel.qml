import QtQuick
import Driftpane.Controls

// A symbol before a text, both at one size, weight and colour, as a button's label.
Row {
    id: label

    property string symbol
    property alias label: text.text
    property real size: 13
    property int weight: Font.Normal
    property color color: "white"

    spacing: 6

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: label.symbol
        size: label.size
        weight: label.weight
        color: label.color
    }
    ThemedText {
        id: text
        anchors.verticalCenter: parent.verticalCenter
        size: label.size
        weight: label.weight
        color: label.color
    }
}
