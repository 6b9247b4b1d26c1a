import QtQuick
import Driftpane.Controls

// One symbol of the symbol table, drawn from the icon font at `size` points in `color`.
Text {
    property string name
    property real size: 16

    font.family: Symbols.fontFamily
    font.pixelSize: size
    text: Symbols.glyph(name)
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
