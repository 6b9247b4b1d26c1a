import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The Playback tab: how the video fills the screen, its speed, looping and cross-fading, the frame-rate cap, sound
// and playlists.
SettingsForm {
    id: view

    required property WallpaperController controller

    SettingsSection {
        header: "Video"
        PickerRow {
            title: "Fit"
            options: SettingsChoices.fitModeLabels
            selectedIndex: SettingsChoices.fitModeIndex(view.controller.videoFitModeRaw)
            onChosen: (index) => view.controller.videoFitModeRaw = SettingsChoices.fitModeLabels[index]
        }
        PickerRow {
            title: "Speed"
            options: SettingsChoices.playbackSpeedLabels
            selectedIndex: SettingsChoices.playbackSpeedIndex(view.controller.playbackSpeedRaw)
            onChosen: (index) => view.controller.playbackSpeedRaw = SettingsChoices.playbackSpeedRate(index)
        }
        ToggleRow {
            title: "Loop"
            on: view.controller.loopPlayback
            onToggledTo: (value) => view.controller.loopPlayback = value
        }
        ToggleRow {
            title: "Crossfade when changing wallpapers"
            on: view.controller.smoothTransitions
            onToggledTo: (value) => view.controller.smoothTransitions = value
        }
    }

    SettingsSection {
        header: "Performance"
        footer: "A lower frame rate uses less energy. Native plays the video exactly as it was made."
        PickerRow {
            title: "Frame rate"
            options: SettingsChoices.frameRateLabels
            selectedIndex: SettingsChoices.frameRateIndex(view.controller.fpsLimit)
            onChosen: (index) => view.controller.fpsLimit = SettingsChoices.frameRate(index)
        }
    }

    SettingsSection {
        header: "Sound"
        ToggleRow {
            title: "Mute"
            on: view.controller.isMuted
            onToggledTo: (value) => view.controller.isMuted = value
        }
        ValueSlider {
            title: "Volume"
            enabled: !view.controller.isMuted
            value: view.controller.volume
            from: 0
            to: 1
            display: (v) => SettingsFormats.percent(v)
            onMoved: (value) => view.controller.volume = value
        }
    }

    SettingsSection {
        header: "Playlists"
        footer: "Open several videos at once, or use Play All in your Library, to start a playlist."
        ValueSlider {
            title: "Change every"
            value: view.controller.playlistIntervalMinutes
            from: 1
            to: 180
            step: 1
            display: (v) => SettingsFormats.minutes(v)
            onMoved: (value) => view.controller.playlistIntervalMinutes = value
        }
        ToggleRow {
            title: "Shuffle"
            on: view.controller.shufflePlaylist
            onToggledTo: (value) => view.controller.shufflePlaylist = value
        }
    }
}
