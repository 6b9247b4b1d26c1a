import QtQuick
import Driftpane.Controls

// A capsule button with a symbol and a short label, in one of three looks. Hover changes only its colours, at once.
PressableButton {
    id: pill

    enum Style { Primary, Secondary, Destructive }

    property string icon
    property string label
    property int style: PillButton.Secondary

    readonly property color foreground: {
        switch (style) {
        case PillButton.Primary: return "black"
        case PillButton.Destructive: return Qt.rgba(1, 0.45, 0.4, hovered ? 1.0 : 0.85)
        default: return Theme.white(hovered ? 0.95 : 0.75)
        }
    }
    readonly property color fill: {
        switch (style) {
        case PillButton.Primary: return "white"
        case PillButton.Destructive: return Qt.rgba(1, 0.25, 0.2, hovered ? 0.22 : 0.14)
        default: return Theme.white(hovered ? 0.12 : 0.08)
        }
    }
    readonly property color outline: {
        switch (style) {
        case PillButton.Primary: return "transparent"
        case PillButton.Destructive: return Qt.rgba(1, 0.25, 0.2, 0.3)
        default: return Theme.white(0.1)
        }
    }

    implicitWidth: row.implicitWidth + 2 * 11
    implicitHeight: row.implicitHeight + 2 * 6

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: pill.fill
    }
    // The outline lies over the fill, inside the capsule.
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: pill.outline
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.icon
            size: 11
            weight: Font.DemiBold
            color: pill.foreground
        }
        ThemedText {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            size: 11
            weight: Font.DemiBold
            color: pill.foreground
        }
    }
}
