pragma Singleton
import QtQuick

// The dashboard's shared look: colours (sRGB, with their opacities), fonts and timings.
QtObject {
    // The desktop's interface font; sizes are given per use in points (logical pixels).
    readonly property string fontFamily: Qt.application.font.family

    readonly property color background: "black"
    // The top of the dashboard background gradient, which runs down to black.
    readonly property color backgroundTop: Qt.rgba(0.06, 0.06, 0.09, 1)
}
