import QtQuick
import Driftpane.Controls

// A 72 × 58 tile naming one mood (`preset` is the mood's name, e.g. "Dreamy") with its symbol.
PressableButton {
    id: chip

    required property string preset
    property bool selected: false

    readonly property color foreground: selected ? "white" : Theme.white(0.55)

    implicitWidth: 72
    implicitHeight: 58

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.white(chip.selected ? 0.18 : chip.hovered ? 0.08 : 0.04)
        border.width: 1
        border.color: Theme.white(chip.selected ? 0.55 : 0.07)
    }
    Column {
        anchors.centerIn: parent
        spacing: 4
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: Moods.symbol(chip.preset)
            size: 14
            color: chip.foreground
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: chip.preset
            size: 9
            weight: Font.DemiBold
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 0.5
            color: chip.foreground
        }
    }
}
