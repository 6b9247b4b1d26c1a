import QtQuick
import Driftpane.Controls
import Driftpane.Settings

// The tint: a row of colour swatches and the strength of the tint. Shows `hex` at `intensity`; what the user
// chooses comes as `hexChosen` and `intensityChosen`, in that order, each when it is written.
Column {
    id: picker

    property string hex
    property real intensity

    signal hexChosen(string hex)
    signal intensityChosen(real intensity)

    width: parent ? parent.width : 0
    spacing: 12
    topPadding: 2 + 8
    bottomPadding: 2

    function select(swatchHex) {
        const choice = TintSwatches.choose(swatchHex, picker.intensity)
        picker.hexChosen(choice.hex)
        if (choice.intensity !== undefined)
            picker.intensityChosen(choice.intensity)
    }

    Row {
        x: SettingsLook.rowInset
        spacing: 14
        Repeater {
            model: TintSwatches.hexes.length
            PlainButton {
                id: swatch
                required property int index
                readonly property string swatchHex: TintSwatches.hexes[index]
                readonly property bool selected: TintSwatches.isSelected(swatchHex, picker.hex, picker.intensity)
                width: Math.max(28, name.implicitWidth)
                height: 28 + 5 + name.implicitHeight
                onClicked: picker.select(swatchHex)

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 28
                    height: 28
                    radius: 14
                    color: TintSwatches.fill(swatch.swatchHex)
                }
                // The ring: a stroke centred on the circle's edge, as wide as the state asks.
                Rectangle {
                    readonly property real lineWidth: swatch.selected ? 2.5 : 1
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: -lineWidth / 2
                    width: 28 + lineWidth
                    height: 28 + lineWidth
                    radius: height / 2
                    color: "transparent"
                    border.width: lineWidth
                    border.color: swatch.selected ? "white" : Theme.white(0.2)
                }
                ThemedText {
                    id: name
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 28 + 5
                    text: TintSwatches.names[swatch.index]
                    size: SettingsLook.caption
                    color: Theme.secondary
                }
            }
        }
    }

    ValueSlider {
        title: "Intensity"
        showsSeparator: false
        value: picker.intensity
        from: 0
        to: 0.8
        display: (v) => SettingsFormats.percent(v)
        onMoved: (value) => picker.intensityChosen(value)
    }
}
