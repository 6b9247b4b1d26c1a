import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The Automation tab: when the wallpaper pauses by itself, the hours it plays, dimming while the user is away, and
// putting every setting back to its default.
SettingsForm {
    id: view

    required property WallpaperController controller

    ResetConfirmation {
        id: confirmation
        controller: view.controller
    }

    SettingsSection {
        header: "Energy"
        footer: "Driftpane always pauses while the screen is locked or asleep, and picks up where it left off."
        ToggleRow {
            title: "Pause when the desktop is covered"
            on: view.controller.pauseWhenHidden
            onToggledTo: (value) => view.controller.pauseWhenHidden = value
        }
        ToggleRow {
            title: "Pause in Power Saver mode"
            on: view.controller.pauseOnLowPower
            onToggledTo: (value) => view.controller.pauseOnLowPower = value
        }
        ToggleRow {
            title: "Pause on battery power"
            on: view.controller.pauseOnBattery
            onToggledTo: (value) => view.controller.pauseOnBattery = value
        }
    }

    SettingsSection {
        header: "Schedule"
        ToggleRow {
            title: "Only play during certain hours"
            on: view.controller.scheduleEnabled
            onToggledTo: (value) => view.controller.scheduleEnabled = value
        }
        PickerRow {
            visible: view.controller.scheduleEnabled
            title: "From"
            options: SettingsChoices.hourLabels
            selectedIndex: SettingsChoices.hourIndex(view.controller.scheduleStartHour)
            onChosen: (index) => view.controller.scheduleStartHour = index
        }
        PickerRow {
            visible: view.controller.scheduleEnabled
            title: "Until"
            options: SettingsChoices.hourLabels
            selectedIndex: SettingsChoices.hourIndex(view.controller.scheduleEndHour)
            onChosen: (index) => view.controller.scheduleEndHour = index
        }
    }

    SettingsSection {
        header: "When I'm Away"
        ToggleRow {
            title: "Dim the wallpaper when I'm idle"
            on: view.controller.idleDim
            onToggledTo: (value) => view.controller.idleDim = value
        }
        ValueSlider {
            visible: view.controller.idleDim
            title: "After"
            value: view.controller.idleDimDelay
            from: 10
            to: 600
            step: 10
            display: (v) => SettingsFormats.idleDelay(v)
            onMoved: (value) => view.controller.idleDimDelay = value
        }
    }

    SettingsSection {
        ButtonRow {
            title: "Reset All Settings\u2026"
            destructive: true
            onClicked: confirmation.open()
        }
    }
}
