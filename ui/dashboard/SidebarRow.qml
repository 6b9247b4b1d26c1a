import QtQuick
import Driftpane.Controls

// One row of the sidebar: the section's symbol and title on a rounded highlight when selected or under the pointer.
// The whole row takes clicks, also where it is empty. Nothing about it animates.
PlainButton {
    id: row

    required property string title
    required property string symbol
    property bool isSelected: false

    implicitHeight: Math.max(label.implicitHeight, 16) + 2 * 7

    Rectangle {
        anchors.fill: parent
        radius: 7
        visible: row.isSelected || row.hovered
        color: Theme.white(row.isSelected ? 0.14 : 0.06)
    }
    Symbol {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        width: 18
        name: row.symbol
        size: 13
        weight: Font.DemiBold
        color: row.isSelected ? Theme.primary : Theme.secondary
    }
    ThemedText {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        x: icon.x + icon.width + 10
        width: row.width - 10 - x
        text: row.title
        size: 13
        weight: row.isSelected ? Font.DemiBold : Font.Normal
        color: row.isSelected ? Theme.primary : Qt.rgba(1, 1, 1, Theme.secondary.a * 0.85)
    }
}
