import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The General tab: start-up, displays, the lock screen and the global keyboard shortcuts.
SettingsForm {
    id: view

    required property WallpaperController controller
    required property ShellActions shell

    GeneralSettings {
        id: general
        shell: view.shell
    }

    SettingsSection {
        header: "Startup"
        ToggleRow {
            title: "Open Driftpane at login"
            on: general.launchAtLogin
            onToggledTo: (value) => general.changeLaunchAtLogin(value)
        }
        Item {
            visible: general.loginError !== ""
            width: parent.width
            height: message.implicitHeight + 10
            ThemedText {
                id: message
                x: SettingsLook.rowInset
                width: parent.width - 2 * SettingsLook.rowInset
                text: general.loginError
                size: SettingsLook.caption + 1
                color: SettingsLook.orange
                wrapMode: Text.WordWrap
                maximumLineCount: 4
            }
        }
        ToggleRow {
            title: "Bring back my last wallpaper when Driftpane opens"
            on: view.controller.restoreOnLaunch
            onToggledTo: (value) => view.controller.restoreOnLaunch = value
        }
    }

    SettingsSection {
        header: "Displays"
        ToggleRow {
            title: "Show on all displays"
            on: view.controller.applyAllDisplays
            onToggledTo: (value) => view.controller.applyAllDisplays = value
        }
    }

    SettingsSection {
        header: "Lock Screen"
        footer: "The lock screen can't play video. With this on, Driftpane sets a still frame of your wallpaper as "
                + "the desktop picture, so the lock screen matches. Your own picture is put back when you turn the "
                + "wallpaper off or quit."
        ToggleRow {
            title: "Match lock screen"
            on: view.controller.matchLockScreen
            onToggledTo: (value) => view.controller.matchLockScreen = value
        }
    }

    SettingsSection {
        header: "Shortcuts"
        footer: "These work in any app."
        ToggleRow {
            title: "Global keyboard shortcuts"
            on: general.globalHotkeysEnabled
            onToggledTo: (value) => general.changeGlobalHotkeysEnabled(value)
        }
        // The keys in the desktop's rounded design (its interface font when it has none).
        Repeater {
            model: Shortcuts.titles.length
            TextRow {
                required property int index
                title: Shortcuts.titles[index]
                value: Shortcuts.keys[index]
                valueFamily: InterfaceFonts.rounded
            }
        }
    }
}
