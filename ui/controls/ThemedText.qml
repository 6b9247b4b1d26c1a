import QtQuick
import Driftpane.Controls

// Text in the desktop's interface font at `size` logical pixels.
Text {
    property real size: 13
    property int weight: Font.Normal

    font.family: Theme.fontFamily
    font.pixelSize: size
    font.weight: weight
    color: Theme.primary
    elide: Text.ElideRight
    maximumLineCount: 1
    textFormat: Text.PlainText
}
