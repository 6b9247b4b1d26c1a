import QtQuick
import QtQuick.Templates as T
import Driftpane.Controls

// A button with the press feedback the dashboard's buttons share: while pressed the whole button shrinks to 0.96
// about its centre and dims to 0.85, on a spring (response 0.22 s, damping fraction 0.7). `hovered` follows the
// pointer; `clicked` runs once per click.
T.AbstractButton {
    id: control

    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    padding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    scale: pressed ? Theme.pressedScale : 1
    opacity: pressed ? Theme.pressedOpacity : 1
    Behavior on scale { Spring { response: Theme.pressResponse; dampingFraction: Theme.pressDamping } }
    Behavior on opacity { Spring { response: Theme.pressResponse; dampingFraction: Theme.pressDamping } }
}
