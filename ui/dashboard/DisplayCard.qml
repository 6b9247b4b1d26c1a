import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// Now Playing's statistics: displays, resolution and frame rate (when known) and fit, as tiles of equal width
// with thin dividers between them.
CardSurface {
    id: card

    required property WallpaperController controller

    readonly property var tiles: NowPlayingTexts.displayTiles(Qt.application.screens.length, controller.applyAllDisplays,
                                                              controller.videoResolution, controller.videoFrameRate,
                                                              controller.fpsLimit, controller.videoFitModeRaw)
    readonly property real tileWidth: (width - (tiles.length - 1)) / tiles.length

    implicitHeight: row.implicitHeight

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        Repeater {
            model: card.tiles
            Row {
                required property var modelData
                required property int index
                anchors.verticalCenter: parent.verticalCenter
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: index > 0
                    width: 1
                    height: 38
                    color: Theme.white(0.06)
                }
                Column {
                    width: card.tileWidth
                    topPadding: 14
                    bottomPadding: 14
                    spacing: 4
                    Symbol {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: modelData.symbol
                        size: 13
                        weight: Font.Medium
                        color: Theme.white(0.45)
                    }
                    ThemedText {
                        id: value
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: Math.min(implicitWidth, card.tileWidth - 8)
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.value
                        size: 13
                        weight: Font.DemiBold
                        color: Theme.white(0.85)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 13 * 0.8
                    }
                    ThemedText {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.title
                        size: 9
                        weight: Font.Medium
                        font.capitalization: Font.AllUppercase
                        font.letterSpacing: 0.5
                        color: Theme.white(0.35)
                    }
                }
            }
        }
    }
}
