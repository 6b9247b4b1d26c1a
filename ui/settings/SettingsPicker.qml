import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls
import Driftpane.Settings

// A pop-up menu of `options` showing the option at `selectedIndex` (none at -1). The user's choice comes as
// `chosen`; afterwards it shows `selectedIndex` again.
ComboBox {
    id: control

    property var options: []
    property int selectedIndex: -1
    signal chosen(int index)

    // The width of the widest option's text (the style's WidestText policy measures only an editable field's).
    readonly property real widestOption: {
        let widest = 0
        for (let i = 0; i < options.length; ++i)
            widest = Math.max(widest, optionMetrics.advanceWidth(options[i]))
        return Math.ceil(widest)
    }

    model: options
    currentIndex: selectedIndex
    // As wide as its widest option, so that the button's width does not change with the choice.
    implicitWidth: Math.max(120, widestOption + leftPadding + rightPadding)
    implicitHeight: 24
    leftPadding: 9
    rightPadding: 26
    font.family: Theme.fontFamily
    font.pixelSize: SettingsLook.body
    focusPolicy: Qt.TabFocus

    FontMetrics {
        id: optionMetrics
        font: control.font
    }

    onActivated: (index) => {
        control.chosen(index)
        currentIndex = Qt.binding(() => control.selectedIndex)
    }

    background: Rectangle {
        radius: 5
        color: SettingsLook.controlFill
        border.width: 1
        border.color: SettingsLook.controlBorder
    }
    contentItem: ThemedText {
        text: control.displayText
        size: SettingsLook.body
        verticalAlignment: Text.AlignVCenter
    }
    indicator: Symbol {
        x: control.width - width - 6
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron.right"
        size: 14
        rotation: 90
        color: Theme.secondary
    }
    delegate: ItemDelegate {
        id: item
        required property int index
        width: control.popup.availableWidth
        height: 24
        leftPadding: 24
        rightPadding: 8
        // The style's vertical padding would leave the text no height at all, and a text too short to show its
        // one line shows nothing.
        topPadding: 0
        bottomPadding: 0
        highlighted: control.highlightedIndex === index
        background: Rectangle {
            radius: 4
            color: item.highlighted ? SettingsLook.accent : "transparent"
        }
        contentItem: ThemedText {
            text: control.textAt(item.index)
            size: SettingsLook.body
            color: "white"
            verticalAlignment: Text.AlignVCenter
        }
        Symbol {
            visible: control.currentIndex === item.index
            x: 5
            anchors.verticalCenter: parent.verticalCenter
            name: "checkmark"
            size: 13
            color: "white"
        }
    }
    // The menu opens below the button; the window's edges push it up, or make it shorter and scrolling, when it
    // does not fit there.
    popup: Popup {
        y: control.height + 2
        // At least as wide as the button, and wide enough for the widest option beside the checkmark's column.
        width: Math.max(control.width, control.widestOption + 24 + 8 + leftPadding + rightPadding)
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 4
        margins: 8
        contentItem: ListView {
            implicitHeight: contentHeight
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true
        }
        background: Rectangle {
            radius: 6
            color: SettingsLook.menuFill
            border.width: 1
            border.color: SettingsLook.controlBorder
        }
    }
}
