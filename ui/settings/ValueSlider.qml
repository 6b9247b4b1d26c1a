import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls
import Driftpane.Settings

// A form row with a slider over [from, to] for a numeric setting and, 52 wide at its trailing edge, the setting's
// value as `display` writes it. `value` is the stored setting: a value outside the range is shown as it is, the
// thumb resting at the nearer end. With a `step` the slider moves in steps from `from`; without, continuously.
// The user's moves come as `moved`.
SettingsRow {
    id: row

    property real value: 0
    property real from: 0
    property real to: 1
    property real step: 0
    property var display: (v) => String(v)
    signal moved(real value)

    controlMinimumWidth: 260
    titleMinimumWidth: 96
    fillControl: true

    Row {
        width: Math.max(260, parent.width)
        spacing: 10

        Slider {
            id: slider
            width: parent.width - valueText.width - parent.spacing
            height: 22
            anchors.verticalCenter: parent.verticalCenter
            padding: 0
            from: row.from
            to: row.to
            stepSize: row.step
            snapMode: row.step > 0 ? Slider.SnapAlways : Slider.NoSnap
            value: SettingsFormats.sliderPosition(row.value, row.from, row.to)
            focusPolicy: Qt.TabFocus
            onMoved: row.moved(row.step > 0 ? SettingsFormats.stepped(value, row.from, row.step) : value)

            background: Rectangle {
                x: slider.leftPadding
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: slider.availableWidth
                height: 4
                radius: 2
                color: SettingsLook.trackFill
                Rectangle {
                    width: slider.visualPosition * parent.width
                    height: parent.height
                    radius: 2
                    color: SettingsLook.accent
                }
            }
            handle: Rectangle {
                x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                y: slider.topPadding + slider.availableHeight / 2 - height / 2
                width: 16
                height: 16
                radius: 8
                color: "white"
            }
        }
        // The value, at the frame's trailing edge, in tabular figures so that it holds still while it changes. A
        // text wider than its frame ("180 min") reaches into the space before it rather than being cut.
        Item {
            id: valueText
            width: 52
            height: valueLine.implicitHeight
            anchors.verticalCenter: parent.verticalCenter
            TabularFiguresText {
                id: valueLine
                anchors.right: parent.right
                text: row.display(row.value)
                size: SettingsLook.body
                color: Theme.secondary
            }
        }
    }
}
