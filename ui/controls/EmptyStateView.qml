import QtQuick
import Driftpane.Controls

// What an empty page shows: a faint symbol, a title and a message (which may hold a line break), centred, as wide
// as its parent gives it.
Item {
    id: empty

    required property string icon
    required property string title
    required property string message

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + 140

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 12
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: empty.icon
            size: 38
            weight: Font.Light
            color: Theme.white(0.2)
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.title
            size: 17
            weight: Font.DemiBold
            color: Theme.white(0.55)
        }
        ThemedText {
            width: parent.width
            text: empty.message
            size: 12
            color: Theme.white(0.3)
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 100
            elide: Text.ElideNone
            wrapMode: Text.WordWrap
        }
    }
}
