import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The About tab: the program's icon, name, tagline, version and build, the maker's web pages and the copyright
// line, centred near the top of the page.
Item {
    id: view

    Column {
        x: 30
        y: 30
        width: view.width - 60
        spacing: 14

        Item { width: 1; height: 30 }
        ApplicationIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 112
            height: 112
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Driftpane"
            size: 30
            weight: Font.Bold
            color: "white"
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cinematic live wallpapers for the Linux desktop"
            size: SettingsLook.body
            color: Theme.secondary
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Version " + AppInfo.version + " (" + AppInfo.build + ")"
            size: SettingsLook.caption
            color: Theme.secondary
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            spacing: 18
            Repeater {
                model: [
                    { title: "Website", address: AboutLinks.website },
                    { title: "Support", address: AboutLinks.support },
                    { title: "Privacy", address: AboutLinks.privacy }
                ]
                PlainButton {
                    id: link
                    required property var modelData
                    width: linkText.implicitWidth
                    height: linkText.implicitHeight
                    onClicked: Qt.openUrlExternally(modelData.address)
                    ThemedText {
                        id: linkText
                        text: link.modelData.title
                        size: SettingsLook.callout
                        color: SettingsLook.accent
                        font.underline: link.hovered
                    }
                }
            }
        }
        ThemedText {
            visible: AboutLinks.copyright !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 4
            text: AboutLinks.copyright
            size: SettingsLook.caption
            color: Theme.secondary
        }
    }
}
