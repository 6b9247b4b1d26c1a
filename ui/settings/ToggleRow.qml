import QtQuick
import Driftpane.Settings

// A form row with a switch: shows `on`, tells the user's toggle as `toggledTo`.
SettingsRow {
    id: row

    property bool on: false
    signal toggledTo(bool value)

    SettingsSwitch {
        on: row.on
        onToggledTo: (value) => row.toggledTo(value)
    }
}
