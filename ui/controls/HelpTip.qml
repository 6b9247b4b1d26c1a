import QtQuick
import Driftpane.Controls

// The short help a control shows after the pointer has rested on it for a moment, below it and above everything
// else in the window: HelpTip { text: "Pause"; shown: button.hovered } as a child of the control.
Item {
    id: tip

    property string text
    property bool shown: false

    Timer {
        interval: 700
        running: tip.shown && tip.text.length > 0
        onTriggered: {
            const window = tip.Window.contentItem
            if (!window || !tip.parent)
                return
            const below = tip.parent.mapToItem(window, tip.parent.width / 2, tip.parent.height + 4)
            bubble.x = Math.round(Math.min(Math.max(below.x - bubble.width / 2, 4), window.width - bubble.width - 4))
            bubble.y = Math.round(below.y)
            bubble.visible = true
        }
    }
    onShownChanged: if (!shown) bubble.visible = false

    Rectangle {
        id: bubble
        parent: tip.Window.contentItem
        visible: false
        z: 1000
        width: label.implicitWidth + 16
        height: label.implicitHeight + 10
        radius: 5
        color: Qt.rgba(0.16, 0.16, 0.18, 0.96)
        border.width: 1
        border.color: Theme.white(0.1)
        ThemedText {
            id: label
            anchors.centerIn: parent
            text: tip.text
            size: 11
            color: Theme.primary
        }
    }
}
