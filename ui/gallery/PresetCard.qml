import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// One card of the gallery's grid: a 140-high picture of the preset (its poster, or its live preview once the
// pointer has rested on it for a quarter of a second) with, under the pointer, a dark veil holding "Set
// Wallpaper" and an info button; below it the title and a line of facts. Under the pointer the picture lifts
// (scale 1.04 with a blue shadow and a brighter outline, on a spring). A click on the picture or on "Set
// Wallpaper" asks to play the preset, one on the info button for its details.
Item {
    id: card

    required property GalleryServices gallery
    required property var preset
    // The page can be seen (else a running preview holds its picture).
    property bool active: true

    signal play()
    signal info()

    implicitHeight: media.height + 9 + facts.implicitHeight

    readonly property bool hovered: hover.hovered
    readonly property bool showsPreview: hovered && preview.player !== null
    // The preview has faded in all the way: nothing under it is drawn.
    readonly property bool previewCoversPoster: showsPreview && cardPreview.opacity >= 1
    // 1 under the pointer, 0 otherwise, on the card's spring.
    property real lift: hovered ? 1 : 0
    Behavior on lift { Spring { response: 0.22; dampingFraction: 0.72 } }

    PresetPreview {
        id: preview
        gallery: card.gallery
        filename: card.preset.filename
        hovered: card.hovered
        paused: !card.active
    }

    Item {
        id: media
        width: parent.width
        height: 140

        HoverHandler { id: hover }
        MouseArea {
            anchors.fill: parent
            onClicked: card.play()
        }

        Item {
            anchors.fill: parent
            scale: 1 + 0.04 * card.lift

            GradientRoundedRect {
                anchors.fill: parent
                radius: 12
                firstColor: "transparent"
                secondColor: "transparent"
                shadowColor: GalleryStyle.blue(0.25)
                shadowRadius: 18
                shadowOffset: Qt.point(0, 6)
                opacity: Math.min(Math.max(card.lift, 0), 1)
                visible: opacity > 0
            }
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.white(0.04)
                // Left undrawn under a preview that covers it.
                visible: !card.previewCoversPoster
            }
            CardThumbnail {
                anchors.fill: parent
                visible: !card.previewCoversPoster
                gallery: card.gallery
                preset: card.preset
                radius: 12
            }
            // The preview's first picture fades in over the poster and, once the pointer has left, the preview
            // fades out of it (holding its last picture), each over 0.2 s.
            PlayerLayerView {
                id: cardPreview
                anchors.fill: parent
                visible: opacity > 0
                radius: 12
                holdsPicture: true
                player: card.showsPreview ? preview.player : null
                opacity: card.showsPreview && hasPicture ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 200; easing.type: Easing.InQuad }
                }
            }

            // The veil with its button, fading in and out over 0.15 s.
            Rectangle {
                anchors.fill: parent
                radius: 12
                color: Theme.black(0.45)
                opacity: card.hovered ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInOut }
                }

                PlainButton {
                    anchors.centerIn: parent
                    implicitWidth: playRow.implicitWidth + 28
                    implicitHeight: playRow.implicitHeight + 18
                    onClicked: card.play()
                    Rectangle {
                        anchors.fill: parent
                        radius: height / 2
                        color: "white"
                    }
                    Row {
                        id: playRow
                        anchors.centerIn: parent
                        spacing: 6
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "play.fill"
                            size: 12
                            weight: Font.Bold
                            color: "black"
                        }
                        ThemedText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Set Wallpaper"
                            size: 12
                            weight: Font.Bold
                            color: "black"
                        }
                    }
                }
            }

            // The info button in the bottom-right corner.
            PlainButton {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: infoSymbol.size + 16
                height: width
                opacity: card.hovered ? 1 : 0
                visible: opacity > 0
                Behavior on opacity {
                    NumberAnimation { duration: GalleryStyle.defaultDuration; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInOut }
                }
                onClicked: card.info()
                Rectangle {
                    anchors.centerIn: parent
                    width: infoSymbol.size
                    height: width
                    radius: width / 2
                    color: Theme.black(0.35)
                }
                Symbol {
                    id: infoSymbol
                    anchors.centerIn: parent
                    name: "info.circle.fill"
                    size: 16
                    weight: Font.Medium
                    color: Theme.white(0.9)
                }
            }
        }

        // The outline, at the picture's unlifted size.
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Theme.white(0.06 + 0.12 * Math.min(Math.max(card.lift, 0), 1))
        }
    }

    Column {
        id: facts
        y: media.height + 9
        width: parent.width
        spacing: 2

        ThemedText {
            width: parent.width
            text: card.preset.title
            size: 13
            weight: Font.DemiBold
            color: "white"
        }
        Row {
            spacing: 4
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: card.preset.symbol
                size: 9
                color: Theme.white(0.45)
            }
            Repeater {
                model: [card.preset.category, "·", card.preset.duration, "·", card.preset.resolution]
                ThemedText {
                    required property string modelData
                    required property int index
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData
                    // The separators are in the default font size.
                    size: index % 2 === 1 ? 13 : 10
                    color: Theme.white(0.45)
                }
            }
        }
    }
}
