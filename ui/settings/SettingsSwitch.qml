import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Settings

// A dark switch showing `on`. The user's toggle comes as `toggledTo`; afterwards it shows `on` again, so it ends up
// showing what the owner made of the change, which may be a refusal.
Switch {
    id: control

    property bool on: false
    signal toggledTo(bool value)

    checked: on
    implicitWidth: 32
    implicitHeight: 18
    padding: 0
    spacing: 0
    focusPolicy: Qt.TabFocus
    onToggled: {
        control.toggledTo(checked)
        checked = Qt.binding(() => control.on)
    }

    indicator: Rectangle {
        implicitWidth: 32
        implicitHeight: 18
        radius: height / 2
        color: control.checked ? SettingsLook.accent : SettingsLook.trackFill
        Rectangle {
            x: control.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: "white"
        }
    }
    contentItem: Item {}
}
