import QtQuick
import Driftpane.Controls

// One symbol of the symbol table, drawn from the icon font at `size` logical pixels in `color`.
Text {
    property string name
    property real size: 16
    property int weight: Font.Normal

    font.family: Symbols.fontFamily
    font.pixelSize: size
    font.weight: weight
    text: Symbols.glyph(name)
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
