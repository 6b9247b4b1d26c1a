import QtQuick
import Driftpane.Controls

// One line of text in the interface font with tabular figures: every digit takes the width of the widest digit,
// centred in it, so that a number changing in place (a value following a slider) never moves the characters
// around it. Other characters keep their own widths.
Row {
    id: line

    property string text
    property real size: 13
    property int weight: Font.Normal
    property color color: Theme.primary

    FontMetrics {
        id: metrics
        font.family: Theme.fontFamily
        font.pixelSize: line.size
        font.weight: line.weight
    }
    readonly property real digitWidth: {
        let widest = 0
        for (let digit = 0; digit <= 9; ++digit)
            widest = Math.max(widest, metrics.advanceWidth(String(digit)))
        return widest
    }

    Repeater {
        // Each digit on its own, the characters between them in runs.
        model: line.text.match(/[0-9]|[^0-9]+/g) || []
        ThemedText {
            required property string modelData
            readonly property bool isDigit: modelData >= "0" && modelData <= "9"
            width: isDigit ? line.digitWidth : implicitWidth
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideNone
            text: modelData
            size: line.size
            weight: line.weight
            color: line.color
        }
    }
}
