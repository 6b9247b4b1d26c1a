import QtQuick
import Driftpane.Controls

// One category chip: the category's symbol (11 pt semibold) and label (13 pt semibold), 5 apart, padded 7 above
// and below and 14 at the sides, on a capsule: white with black content when selected, else white at 0.08 with a
// white 0.12 outline and content in white at 0.85. A change of selection springs (response 0.28 s, damping
// fraction 0.825).
PlainButton {
    id: chip

    required property string label
    required property string symbol
    property bool selected: false

    // 1 when selected, 0 when not; the colours follow it.
    property real selection: selected ? 1 : 0
    Behavior on selection { Spring { response: 0.28; dampingFraction: 0.825 } }
    readonly property real amount: Math.min(Math.max(selection, 0), 1)
    readonly property color foreground: Qt.rgba(1 - amount, 1 - amount, 1 - amount, 0.85 + 0.15 * amount)

    implicitWidth: row.implicitWidth + 28
    implicitHeight: row.implicitHeight + 14

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.white(0.08 + 0.92 * chip.amount)
        border.width: 1
        border.color: Theme.white(0.12 * (1 - chip.amount))
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.symbol
            size: 11
            weight: Font.DemiBold
            color: chip.foreground
        }
        ThemedText {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            size: 13
            weight: Font.DemiBold
            color: chip.foreground
        }
    }
}
