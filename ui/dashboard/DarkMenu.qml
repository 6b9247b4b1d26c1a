import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls

// A pop-up menu in the dashboard's dark look: a rounded dark panel with a faint outline, as wide as its widest
// item wants (call fitItems() after adding items).
Menu {
    id: menu

    property real widestItem: 150

    function fitItems() {
        let widest = 150
        for (let i = 0; i < count; ++i)
            widest = Math.max(widest, itemAt(i).implicitWidth)
        widestItem = widest
    }

    padding: 5
    implicitWidth: widestItem + leftPadding + rightPadding

    delegate: DarkMenuItem {}

    background: Rectangle {
        radius: 8
        color: Qt.rgba(0.16, 0.16, 0.18, 0.98)
        border.width: 1
        border.color: Theme.white(0.1)
    }
}
