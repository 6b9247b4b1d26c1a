import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The dashboard's left column on a translucent dark material: the program's icon, name and version, one row per
// section, and, while a wallpaper is active, the now-playing card at the bottom, which slides in from the bottom
// edge and fades in (and out the same way) over 0.22 s.
Item {
    id: sidebar

    required property WallpaperController controller
    required property DashboardRouter router

    Rectangle {
        anchors.fill: parent
        color: Theme.sidebarFill
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.topMargin: 44

        Item {
            id: header
            width: parent.width
            height: 34 + 16
            ApplicationIcon {
                id: icon
                x: 16
                width: 34
                height: 34
            }
            Column {
                anchors.left: icon.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: icon.verticalCenter
                spacing: 1
                ThemedText {
                    width: parent.width
                    text: "Driftpane"
                    size: 14
                    weight: Font.DemiBold
                    color: Theme.primary
                }
                ThemedText {
                    width: parent.width
                    text: "Version " + AppInfo.version
                    size: 10
                    weight: Font.Medium
                    color: Theme.secondary
                }
            }
        }

        Column {
            x: 8
            width: parent.width - 16
            spacing: 2
            Repeater {
                model: sidebar.router.sections
                SidebarRow {
                    required property var modelData
                    width: parent.width
                    title: modelData.title
                    symbol: modelData.symbol
                    isSelected: sidebar.router.sectionTitle === modelData.title
                    onClicked: sidebar.router.sectionTitle = modelData.title
                }
            }
        }
    }

    NowPlayingCard {
        id: card
        // 1 while the card is shown, 0 while it is gone; in between it is on its way.
        property real shown: sidebar.controller.isActive ? 1 : 0
        Behavior on shown {
            NumberAnimation {
                duration: Theme.sidebarCardSlide
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.easeOut
            }
        }

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        y: parent.height - 10 - height + (1 - shown) * (height + 10)
        visible: shown > 0
        opacity: shown
        controller: sidebar.controller
        onClicked: sidebar.router.sectionTitle = "Now Playing"
    }

    // The line between the sidebar and the page.
    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: Theme.white(0.06)
    }
}
