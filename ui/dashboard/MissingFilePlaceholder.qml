import QtQuick
import Driftpane.Controls

// What stands for the still of an entry whose file is gone: a faint panel with a folder symbol, and in the large
// form (cards) the words "File not found" below it.
Item {
    id: placeholder

    property bool large: true
    property real radius: 0

    Rectangle {
        anchors.fill: parent
        radius: placeholder.radius
        color: Theme.white(0.04)
    }
    Column {
        anchors.centerIn: parent
        spacing: 6
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "questionmark.folder"
            size: placeholder.large ? 22 : 12
            weight: placeholder.large ? Font.Light : Font.Normal
            color: Theme.white(placeholder.large ? 0.35 : 0.3)
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: placeholder.large
            text: "File not found"
            size: 10
            weight: Font.Medium
            color: Theme.white(0.35)
        }
    }
}
