import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls
import Driftpane.Dashboard

// The speed menu: a borderless button labelled with the current speed ("1×") that opens the seven speeds, the
// current one ticked; choosing one sets the controller's speed. A stored speed that is no listed one counts as 1×.
PlainButton {
    id: button

    required property WallpaperController controller

    implicitWidth: label.implicitWidth + 8
    implicitHeight: 24

    onClicked: {
        while (menu.count > 0)
            menu.takeItem(0).destroy()
        for (const choice of NowPlayingTexts.speedChoices(controller.playbackSpeedRaw))
            menu.addItem(item.createObject(null, { text: choice.label, rate: choice.rate, ticked: choice.isCurrent }))
        menu.fitItems()
        menu.popup(button, 0, button.height + 2)
    }

    ThemedText {
        id: label
        anchors.centerIn: parent
        text: NowPlayingTexts.speedMenuLabel(button.controller.playbackSpeedRaw)
        size: 11
        weight: Font.DemiBold
        color: Theme.white(button.hovered ? 0.95 : 0.75)
    }
    HelpTip { text: "Playback speed"; shown: button.hovered && !menu.visible }

    DarkMenu {
        id: menu
    }
    Component {
        id: item
        DarkMenuItem {
            property real rate
            onTriggered: button.controller.playbackSpeedRaw = rate
        }
    }
}
