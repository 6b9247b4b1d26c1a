import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// A grid cell for one video: its 16:9 still (or the missing-file placeholder) with a favourite badge, its name
// and a subtitle. Under the pointer the still lifts (scale 1.02, a shadow) and, when the file is there, darkens
// behind a play mark; the current video has a bright 2-point border. A click is `activated`, the right button
// (or the menu key while the card has the pointer) `menuRequested`.
PressableButton {
    id: card

    required property string itemId
    required property string name
    required property string url
    required property bool isAvailable
    required property bool isFavorite
    required property bool isCurrent
    required property string subtitle

    signal activated()
    signal menuRequested(point at)

    // 0 at rest, 1 under the pointer, sprung between.
    property real lift: hovered ? 1 : 0
    Behavior on lift {
        Spring { response: 0.24; dampingFraction: 0.78 }
    }

    implicitWidth: 220
    implicitHeight: still.height + 8 + title.implicitHeight + 8 + caption.implicitHeight

    onClicked: activated()

    Item {
        id: still
        width: card.width
        height: Math.round(card.width * 9 / 16)

        SoftShadow {
            x: -14
            y: -14
            width: still.width + 28
            height: still.height + 28
            scale: 1 + 0.02 * card.lift
            visible: card.lift > 0.001
            opacity: card.lift
            cornerRadius: 10
            blur: 14
            offsetY: 5
            color: Theme.black(0.4)
        }
        // The lift: the still area grows 2 % about its centre. It is laid out larger rather than scaled, which
        // keeps rounded corners crisp in the software renderer.
        Item {
            id: lifted
            x: -still.width * 0.01 * card.lift
            y: -still.height * 0.01 * card.lift
            width: still.width * (1 + 0.02 * card.lift)
            height: still.height * (1 + 0.02 * card.lift)

            MissingFilePlaceholder {
                anchors.fill: parent
                visible: !card.isAvailable
                large: true
                radius: 10
            }
            VideoThumbnailView {
                anchors.fill: parent
                visible: card.isAvailable
                url: card.url
                radius: 10
                // Made at the card's own size; the lift stretches it.
                stillSize: Qt.size(still.width, still.height)
            }
            // The play mark, only for a file that is there.
            Item {
                anchors.fill: parent
                visible: card.isAvailable && card.lift > 0.001
                opacity: card.lift
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    color: Theme.black(0.3)
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 44
                    height: 44
                    radius: 22
                    color: Theme.white(0.2)
                    border.width: 1
                    border.color: Theme.white(0.12)
                    Symbol {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: 1
                        name: "play.fill"
                        size: 18
                        weight: Font.DemiBold
                        color: "white"
                    }
                }
            }
            Rectangle {
                id: badge
                visible: card.isFavorite
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 7
                width: 22
                height: 22
                radius: 11
                color: Theme.black(0.45)
                Symbol {
                    anchors.centerIn: parent
                    name: "heart.fill"
                    size: 10
                    weight: Font.DemiBold
                    color: "white"
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: card.isCurrent ? 2 : 1
                border.color: Theme.white(card.isCurrent ? 0.85 : 0.06 + 0.16 * card.lift)
            }
        }
    }
    ThemedText {
        id: title
        y: still.height + 8
        width: card.width
        text: card.name
        size: 12
        weight: Font.Medium
        color: Theme.white(card.isAvailable ? 0.85 : 0.4)
    }
    ThemedText {
        id: caption
        y: title.y + title.implicitHeight + 8
        width: card.width
        text: card.subtitle
        size: 10
        color: Theme.white(card.isCurrent ? 0.6 : 0.3)
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => card.menuRequested(Qt.point(mouse.x, mouse.y))
    }
}
