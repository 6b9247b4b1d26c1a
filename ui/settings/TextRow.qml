import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// A form row showing a value as text at its trailing edge, in the interface font unless given another family.
SettingsRow {
    id: row

    property string value
    property string valueFamily: Theme.fontFamily

    ThemedText {
        text: row.value
        font.family: row.valueFamily
        size: SettingsLook.body
        color: Theme.secondary
    }
}
