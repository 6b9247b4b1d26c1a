import QtQuick
import QtQuick.Templates as T

// A button without a look or press feedback of its own: what it shows is all there is, and all of it takes clicks.
T.AbstractButton {
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    padding: 0
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
}
