import QtQuick
import Driftpane.Controls

// A page's header: its title, 28 points bold, and at the trailing end the page's buttons (put inside it), 8 apart.
Item {
    id: header

    required property string title
    default property alias buttons: row.data

    implicitHeight: Math.max(titleText.implicitHeight, row.implicitHeight)

    ThemedText {
        id: titleText
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, header.width - row.width - 8)
        text: header.title
        size: 28
        weight: Font.Bold
        color: "white"
    }
    Row {
        id: row
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
    }
}
