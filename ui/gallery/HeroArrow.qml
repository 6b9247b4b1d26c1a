import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// One of the hero's arrows: a chevron at 15 pt bold in white at 0.9, centred on a 36 × 36 circle of the
// translucent material at 0.7.
PlainButton {
    id: arrow

    property string symbol

    width: 36
    height: 36

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: GalleryStyle.material(0.7)
    }
    Symbol {
        anchors.centerIn: parent
        name: arrow.symbol
        size: 15
        weight: Font.Bold
        color: Theme.white(0.9)
    }
}
