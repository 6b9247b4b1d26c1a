import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// A form row showing a value as text at its trailing edge.
SettingsRow {
    id: row

    property string value

    ThemedText {
        text: row.value
        size: SettingsLook.body
        color: Theme.secondary
    }
}
