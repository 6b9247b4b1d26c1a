import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// A form row holding one push button at its leading edge, its title red when it is `destructive`.
Item {
    id: row

    property string title
    property bool destructive: false
    signal clicked()

    width: parent ? parent.width : 0
    implicitHeight: SettingsLook.rowHeight

    PlainButton {
        id: button
        anchors.left: parent.left
        anchors.leftMargin: SettingsLook.rowInset
        anchors.verticalCenter: parent.verticalCenter
        width: label.implicitWidth + 24
        height: 24
        onClicked: row.clicked()

        Rectangle {
            anchors.fill: parent
            radius: 5
            color: button.pressed ? Qt.rgba(1, 1, 1, 0.18) : SettingsLook.controlFill
            border.width: 1
            border.color: SettingsLook.controlBorder
        }
        ThemedText {
            id: label
            anchors.centerIn: parent
            text: row.title
            size: SettingsLook.body
            color: row.destructive ? SettingsLook.destructive : Theme.primary
        }
    }
}
