import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The dashboard's Settings page: the title, a bar of five tab buttons at the leading edge and below it the page
// of the selected tab, at most 760 wide and centred. Every page opens on General.
Item {
    id: page

    required property WallpaperController controller
    required property ShellActions shell

    property string tab: "General"

    DashboardBackground { anchors.fill: parent }

    ThemedText {
        id: title
        x: 30
        y: 44
        width: page.width - 60
        text: "Settings"
        size: 28
        weight: Font.Bold
        color: "white"
    }

    Row {
        id: tabBar
        x: 30
        anchors.top: title.bottom
        anchors.topMargin: 16
        spacing: 6
        Repeater {
            model: SettingsTabs.titles
            SettingsTabButton {
                required property string modelData
                title: modelData
                symbol: SettingsTabs.symbol(modelData)
                selected: page.tab === modelData
                onClicked: page.tab = modelData
            }
        }
    }

    Component { id: generalTab; GeneralSettingsView { controller: page.controller; shell: page.shell } }
    Component { id: playbackTab; PlaybackSettingsView { controller: page.controller } }
    Component { id: lookTab; AppearanceSettingsView { controller: page.controller } }
    Component { id: automationTab; AutomationSettingsView { controller: page.controller } }
    Component { id: aboutTab; AboutView {} }

    function tabContent(name) {
        switch (name) {
        case "Playback": return playbackTab
        case "Look": return lookTab
        case "Automation": return automationTab
        case "About": return aboutTab
        default: return generalTab
        }
    }

    Item {
        id: tabArea
        anchors.top: tabBar.bottom
        anchors.topMargin: 6
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10

        Loader {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(760, parent.width)
            height: parent.height
            sourceComponent: page.tabContent(page.tab)
        }
    }
}
