import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls

// One item of a DarkMenu: its title, a tick when `ticked`, red when `destructive`, highlighted under the pointer.
MenuItem {
    id: item

    property bool ticked: false
    property bool destructive: false

    implicitHeight: 24
    implicitWidth: leftPadding + contentItem.implicitWidth + rightPadding
    leftPadding: 24
    rightPadding: 12

    contentItem: ThemedText {
        text: item.text
        size: 13
        color: item.destructive ? Qt.rgba(1, 0.45, 0.4, 1) : Theme.white(item.enabled ? 0.9 : 0.35)
        verticalAlignment: Text.AlignVCenter
    }
    indicator: Symbol {
        x: 6
        anchors.verticalCenter: parent.verticalCenter
        visible: item.ticked
        name: "checkmark"
        size: 13
        weight: Font.DemiBold
        color: Theme.white(0.9)
    }
    background: Rectangle {
        radius: 5
        color: item.highlighted ? Theme.white(0.12) : "transparent"
    }
}
