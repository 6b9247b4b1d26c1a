import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// One row of a form's group: its title at the leading edge and its control (the row's children) at the trailing
// edge, with a hairline above it unless it is the group's first row. A control that sets `fill` takes all the
// width the title leaves.
Item {
    id: row

    property string title
    property real controlMinimumWidth: 0
    // The title's column at least this wide, so that the controls of rows alike line up.
    property real titleMinimumWidth: 0
    property bool fillControl: false
    property bool showsSeparator: y > 0
    default property alias control: trailing.data
    readonly property real contentOpacity: enabled ? 1 : SettingsLook.disabledOpacity

    width: parent ? parent.width : 0
    implicitHeight: Math.max(SettingsLook.rowHeight, trailing.childrenRect.height + 12)

    Rectangle {
        visible: row.showsSeparator
        x: SettingsLook.rowInset
        width: row.width - 2 * SettingsLook.rowInset
        height: 1
        color: SettingsLook.separator
    }
    ThemedText {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: SettingsLook.rowInset
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(row.titleMinimumWidth,
                        Math.min(implicitWidth, row.width - 2 * SettingsLook.rowInset - row.controlMinimumWidth - 16))
        text: row.title
        size: SettingsLook.body
        opacity: row.contentOpacity
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: SettingsLook.rowInset
        anchors.verticalCenter: parent.verticalCenter
        width: row.fillControl ? row.width - 2 * SettingsLook.rowInset - label.width - 16 : childrenRect.width
        height: childrenRect.height
        opacity: row.contentOpacity
    }
}
