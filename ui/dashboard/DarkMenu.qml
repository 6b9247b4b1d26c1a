import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls

// A pop-up menu in the dashboard's dark look: a rounded dark panel with a faint outline.
Menu {
    id: menu

    padding: 5
    implicitWidth: Math.max(160, contentItem.implicitWidth + leftPadding + rightPadding)

    delegate: DarkMenuItem {}

    background: Rectangle {
        implicitWidth: 160
        radius: 8
        color: Qt.rgba(0.16, 0.16, 0.18, 0.98)
        border.width: 1
        border.color: Theme.white(0.1)
    }
}
