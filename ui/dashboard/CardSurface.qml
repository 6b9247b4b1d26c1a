import QtQuick
import Driftpane.Controls

// The surface the Now Playing cards share: a rounded rectangle of radius 14 filled white 0.035, with a 1-point
// white 0.05 outline drawn over the card's content. The content goes inside; the card is as tall as it says.
Item {
    id: card

    default property alias content: body.data

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.white(0.035)
    }
    Item {
        id: body
        anchors.fill: parent
    }
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 1
        border.color: Theme.white(0.05)
    }
}
