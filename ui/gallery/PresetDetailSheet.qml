import QtQuick
import QtQuick.Templates as T
import Driftpane.Controls
import Driftpane.Gallery

// The detail sheet of one preset, 480 × 560, modal over the dashboard: a 270-high header with the preset's live
// preview (its poster while there is none) and a close button, its category, title and subtitle, its resolution,
// duration and size, "Set as Desktop Wallpaper" and, while a wallpaper is active, "Turn Off Live Wallpaper".
// Either action closes it, as do its close button and Escape. The preview plays while the sheet is open.
T.Popup {
    id: sheet

    required property PresetsViewModel viewModel
    required property GalleryServices gallery
    required property WallpaperController controller
    required property var preset

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 480
    height: 560
    modal: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape
    enter: null
    exit: null

    T.Overlay.modal: Rectangle { color: Theme.black(0.45) }
    background: Rectangle { color: "black" }

    onOpened: preview.start()
    onClosed: {
        preview.stop()
        sheet.viewModel.dismissDetails()
    }

    PresetPreview {
        id: preview
        gallery: sheet.gallery
        filename: sheet.preset.filename
        paused: !sheet.viewModel.active
    }

    contentItem: Column {
        spacing: 0

        Item {
            id: header
            width: sheet.width
            height: 270
            clip: true

            CardThumbnail {
                anchors.fill: parent
                visible: preview.player === null
                gallery: sheet.gallery
                preset: sheet.preset
            }
            PlayerLayerView {
                anchors.fill: parent
                visible: preview.player !== null
                player: preview.player
            }
            Rectangle {
                width: parent.width
                height: parent.height / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.black(0.6) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Rectangle {
                y: parent.height / 2
                width: parent.width
                height: parent.height / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: "black" }
                }
            }
            PlainButton {
                x: parent.width - 14 - width
                y: 14
                width: 30
                height: 30
                onClicked: sheet.close()
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: GalleryStyle.material(1)
                }
                Symbol {
                    anchors.centerIn: parent
                    name: "xmark"
                    size: 13
                    weight: Font.Bold
                    color: Theme.white(0.85)
                }
            }
        }

        Flickable {
            width: sheet.width
            height: sheet.height - header.height
            contentWidth: width
            contentHeight: content.implicitHeight + 44
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                x: 22
                y: 22
                width: parent.width - 44
                spacing: 18

                Column {
                    width: parent.width
                    spacing: 5
                    ThemedText {
                        text: sheet.preset.categoryCaption
                        size: 10
                        weight: Font.DemiBold
                        font.letterSpacing: 2.0
                        color: Theme.white(0.45)
                    }
                    ThemedText {
                        width: parent.width
                        text: sheet.preset.title
                        size: 24
                        weight: Font.ExtraBold
                        color: "white"
                    }
                    ThemedText {
                        width: parent.width
                        text: sheet.preset.subtitle
                        size: 13
                        color: Theme.white(0.55)
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                    }
                }

                Rectangle {
                    width: parent.width
                    height: stats.implicitHeight
                    radius: 12
                    color: Theme.white(0.04)
                    Row {
                        id: stats
                        width: parent.width
                        Repeater {
                            model: [
                                { value: sheet.preset.resolution, label: "Resolution" },
                                { value: sheet.preset.duration, label: "Duration" },
                                { value: sheet.preset.fileSize, label: "File Size" }
                            ]
                            Row {
                                required property var modelData
                                required property int index
                                Rectangle {
                                    visible: index > 0
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 1
                                    height: 32
                                    color: Theme.white(0.07)
                                }
                                Item {
                                    width: (stats.width - 2) / 3
                                    height: stat.implicitHeight + 20
                                    Column {
                                        id: stat
                                        anchors.centerIn: parent
                                        spacing: 3
                                        ThemedText {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: modelData.value
                                            size: 14
                                            weight: Font.DemiBold
                                            color: "white"
                                        }
                                        ThemedText {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: modelData.label
                                            size: 10
                                            color: Theme.white(0.45)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    width: parent.width
                    spacing: 10

                    PlainButton {
                        width: parent.width
                        height: setLabel.implicitHeight + 26
                        onClicked: sheet.viewModel.setAsWallpaper(sheet.preset.filename)
                        GradientRoundedRect {
                            anchors.fill: parent
                            radius: 13
                            firstColor: "white"
                            secondColor: "white"
                            shadowColor: Theme.black(0.2)
                            shadowRadius: 10
                            shadowOffset: Qt.point(0, 4)
                        }
                        SheetLabel {
                            id: setLabel
                            anchors.centerIn: parent
                            symbol: "play.fill"
                            label: "Set as Desktop Wallpaper"
                            size: 14
                            weight: Font.Bold
                            color: "black"
                        }
                    }

                    PlainButton {
                        visible: sheet.controller.isActive
                        width: parent.width
                        height: offLabel.implicitHeight + 22
                        onClicked: sheet.viewModel.turnOffWallpaper()
                        Rectangle {
                            anchors.fill: parent
                            radius: 13
                            color: Theme.white(0.06)
                            border.width: 1
                            border.color: Theme.white(0.1)
                        }
                        SheetLabel {
                            id: offLabel
                            anchors.centerIn: parent
                            symbol: "power"
                            label: "Turn Off Live Wallpaper"
                            size: 13
                            weight: Font.DemiBold
                            color: Theme.white(0.85)
                        }
                    }
                }
            }
        }
    }
}
