import QtQuick
import Driftpane.Settings

// A form row with a pop-up menu of `options`: shows the option at `selectedIndex` (none at -1), tells the user's
// choice as `chosen`.
SettingsRow {
    id: row

    property var options: []
    property int selectedIndex: -1
    signal chosen(int index)

    SettingsPicker {
        options: row.options
        selectedIndex: row.selectedIndex
        onChosen: (index) => row.chosen(index)
    }
}
