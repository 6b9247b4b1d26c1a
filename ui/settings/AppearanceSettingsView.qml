import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The Look tab: the moods, the picture's sliders, the tint, the overlay clock and a reset to the Original look.
SettingsForm {
    id: view

    required property WallpaperController controller

    LookSettings {
        id: look
        controller: view.controller
    }

    SettingsSection {
        header: "Mood"
        Flickable {
            width: parent.width
            height: moods.height + 2 * SettingsLook.rowInset
            contentWidth: moods.width + 2 * SettingsLook.rowInset
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: moods
                x: SettingsLook.rowInset
                y: SettingsLook.rowInset
                spacing: 8
                topPadding: 2
                bottomPadding: 2
                Repeater {
                    model: Moods.names
                    MoodChip {
                        required property string modelData
                        preset: modelData
                        selected: look.matchingMood === modelData
                        onClicked: look.applyMood(modelData)
                    }
                }
            }
        }
    }

    SettingsSection {
        header: "Picture"
        ValueSlider {
            title: "Brightness"
            value: view.controller.wallpaperBrightness
            from: 0.2
            to: 1.5
            display: (v) => SettingsFormats.percent(v)
            onMoved: (value) => view.controller.wallpaperBrightness = value
        }
        ValueSlider {
            title: "Saturation"
            value: view.controller.saturation
            from: 0
            to: 2
            display: (v) => SettingsFormats.percent(v)
            onMoved: (value) => view.controller.saturation = value
        }
        ValueSlider {
            title: "Blur"
            value: view.controller.blurRadius
            from: 0
            to: 40
            display: (v) => SettingsFormats.integer(v)
            onMoved: (value) => view.controller.blurRadius = value
        }
        ValueSlider {
            title: "Vignette"
            value: view.controller.vignetteAmount
            from: 0
            to: 1
            display: (v) => SettingsFormats.percent(v)
            onMoved: (value) => view.controller.vignetteAmount = value
        }
        ValueSlider {
            title: "Film grain"
            value: view.controller.grainAmount
            from: 0
            to: 1
            display: (v) => SettingsFormats.percent(v)
            onMoved: (value) => view.controller.grainAmount = value
        }
        ValueSlider {
            title: "Opacity"
            value: view.controller.wallpaperOpacity
            from: 0.1
            to: 1
            display: (v) => SettingsFormats.percent(v)
            onMoved: (value) => view.controller.wallpaperOpacity = value
        }
    }

    SettingsSection {
        header: "Tint"
        ColorTintPicker {
            hex: view.controller.tintColorHex
            intensity: view.controller.tintIntensity
            onHexChosen: (hex) => view.controller.tintColorHex = hex
            onIntensityChosen: (intensity) => view.controller.tintIntensity = intensity
        }
    }

    SettingsSection {
        header: "Overlay"
        ToggleRow {
            title: "Show a clock on the wallpaper"
            on: view.controller.showOverlayClock
            onToggledTo: (value) => view.controller.showOverlayClock = value
        }
    }

    SettingsSection {
        ButtonRow {
            title: "Reset Look"
            onClicked: look.resetLook()
        }
    }
}
