import QtQuick
import Driftpane.Controls

// One row of the sidebar: the section's symbol and title on a rounded highlight when selected or under the pointer.
// The whole row takes clicks, also where it is empty. Nothing about it animates.
PlainButton {
    id: row

    required property string title
    required property string symbol
    property bool isSelected: false

    leftPadding: 10
    rightPadding: 10
    topPadding: 7
    bottomPadding: 7

    contentItem: Row {
        spacing: 10
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            name: row.symbol
            size: 13
            weight: Font.DemiBold
            color: row.isSelected ? Theme.primary : Theme.secondary
        }
        ThemedText {
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            size: 13
            weight: row.isSelected ? Font.DemiBold : Font.Normal
            color: row.isSelected ? Theme.primary : Qt.rgba(1, 1, 1, Theme.secondary.a * 0.85)
        }
    }
    background: Rectangle {
        radius: 7
        color: row.isSelected ? Theme.white(0.14) : row.hovered ? Theme.white(0.06) : "transparent"
    }
}
