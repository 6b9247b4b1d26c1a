import QtQuick
import Driftpane.Controls

// One dot per page: the current page's is 8 × 8 and white, the others 6 × 6 and faint. They spring to their new
// sizes when the page changes.
Row {
    id: dots

    property int count: 0
    property int current: 0

    spacing: 8

    Repeater {
        model: dots.count
        delegate: Rectangle {
            required property int index
            readonly property bool isCurrent: index === dots.current

            anchors.verticalCenter: parent.verticalCenter
            width: isCurrent ? 8 : 6
            height: width
            radius: width / 2
            color: "white"
            opacity: isCurrent ? 1 : 0.3

            Behavior on width { Spring { response: 0.3; epsilon: 0.02 } }
            Behavior on opacity { Spring { response: 0.3; epsilon: 0.002 } }
        }
    }
}
