import QtQuick
import Driftpane.Controls

// The controller's last message on a yellow-tinted strip: a warning symbol, the text (wrapped onto as many lines
// as it takes) and a close button at the trailing edge, which is `dismissed`.
Rectangle {
    id: banner

    required property string text
    signal dismissed()

    readonly property color yellow: Qt.rgba(1, 0.84, 0.04, 1)

    implicitHeight: Math.max(message.implicitHeight, close.height, symbol.implicitHeight) + 2 * 10
    radius: 12
    color: Qt.rgba(yellow.r, yellow.g, yellow.b, 0.09)
    border.width: 1
    border.color: Qt.rgba(yellow.r, yellow.g, yellow.b, 0.25)

    Symbol {
        id: symbol
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "exclamationmark.triangle.fill"
        size: 13
        color: banner.yellow
    }
    ThemedText {
        id: message
        anchors.left: symbol.right
        anchors.leftMargin: 10
        anchors.right: close.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: banner.text
        size: 12
        color: Theme.white(0.85)
        wrapMode: Text.Wrap
        maximumLineCount: 1000
        elide: Text.ElideNone
    }
    PlainButton {
        id: close
        x: banner.width - 14 - width
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        onClicked: banner.dismissed()
        Symbol {
            anchors.centerIn: parent
            name: "xmark"
            size: 10
            weight: Font.Bold
            color: Theme.white(0.5)
        }
    }
}
