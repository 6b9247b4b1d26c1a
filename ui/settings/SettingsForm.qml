import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Settings

// A grouped form: its sections (SettingsSection) one below the other on the page's own background, scrolling when
// they are taller than the page.
Flickable {
    id: form

    default property alias sections: column.data

    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 2 * SettingsLook.formMargin
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Column {
        id: column
        x: SettingsLook.formMargin
        y: SettingsLook.formMargin
        width: form.width - 2 * SettingsLook.formMargin
        spacing: SettingsLook.sectionSpacing
    }
}
