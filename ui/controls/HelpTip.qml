import QtQuick
import QtQuick.Templates as T
import Driftpane.Controls

// The short help a control shows after the pointer has rested on it: HelpTip { text: "Pause"; shown: hovered }.
T.ToolTip {
    id: tip

    property bool shown: false

    visible: shown && text.length > 0
    delay: 700
    x: (parent ? parent.width - implicitWidth : 0) / 2
    y: parent ? parent.height + 4 : 0
    padding: 5
    leftPadding: 8
    rightPadding: 8
    closePolicy: T.Popup.NoAutoClose

    contentItem: ThemedText {
        text: tip.text
        size: 11
        color: Theme.primary
    }
    background: Rectangle {
        radius: 5
        color: Qt.rgba(0.16, 0.16, 0.18, 0.96)
        border.width: 1
        border.color: Theme.white(0.1)
    }
}
