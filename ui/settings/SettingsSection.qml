import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// One section of a grouped form: an optional header, the rows in a rounded group, an optional footer. A row hidden
// by `visible: false` takes no space.
Column {
    id: section

    property string header
    property string footer
    default property alias rows: group.data

    width: parent ? parent.width : 0
    spacing: 0

    ThemedText {
        visible: section.header !== ""
        x: SettingsLook.rowInset
        width: section.width - 2 * SettingsLook.rowInset
        height: implicitHeight + SettingsLook.headerGap
        text: section.header
        size: SettingsLook.body
        weight: Font.DemiBold
        color: SettingsLook.headerColor
    }
    Rectangle {
        width: section.width
        height: group.implicitHeight
        radius: SettingsLook.groupRadius
        color: SettingsLook.groupFill
        border.width: 1
        border.color: SettingsLook.groupBorder

        Column {
            id: group
            width: parent.width
        }
    }
    ThemedText {
        visible: section.footer !== ""
        x: SettingsLook.rowInset
        width: section.width - 2 * SettingsLook.rowInset
        topPadding: SettingsLook.footerGap
        text: section.footer
        size: SettingsLook.callout - 1
        color: SettingsLook.footerColor
        wrapMode: Text.WordWrap
        maximumLineCount: 10
        elide: Text.ElideNone
    }
}
