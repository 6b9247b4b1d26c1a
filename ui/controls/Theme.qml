pragma Singleton
import QtQuick

// The dashboard's shared look: colours (sRGB, with their opacities), fonts, curves and timings. Sizes everywhere are
// logical pixels; fonts take them as pixelSize. Springs are `Spring` (Spring.qml), the one place that says how a
// spring's response and damping fraction become a SpringAnimation.
QtObject {
    // The desktop's interface font.
    readonly property string fontFamily: Qt.application.font.family
    // The desktop's fixed-width font, for numbers in columns.
    readonly property string monospaceFamily: "monospace"

    readonly property color background: "black"
    // The top of the page background's gradient, which runs down to black.
    readonly property color backgroundTop: Qt.rgba(0.06, 0.06, 0.09, 1)
    // Text and symbols of the dark scheme: the primary and the secondary label colours.
    readonly property color primary: Qt.rgba(1, 1, 1, 0.85)
    readonly property color secondary: Qt.rgba(1, 1, 1, 0.55)
    // The sidebar's translucent material: a dark fill laid over the window's black.
    readonly property color sidebarFill: Qt.rgba(0.12, 0.12, 0.14, 0.72)

    // White at an opacity, the colour of nearly every foreground, fill and outline.
    function white(opacity) { return Qt.rgba(1, 1, 1, opacity) }
    function black(opacity) { return Qt.rgba(0, 0, 0, opacity) }

    // Curves as Easing.BezierSpline control points.
    readonly property var easeOut: [0, 0, 0.58, 1, 1, 1]
    readonly property var easeInOut: [0.42, 0, 0.58, 1, 1, 1]

    // Durations in milliseconds.
    readonly property int pageFade: 180        // one page fading into the next
    readonly property int sidebarCardSlide: 220 // the sidebar's now-playing card coming and going

    // The press feedback of the dashboard's buttons.
    readonly property real pressedScale: 0.96
    readonly property real pressedOpacity: 0.85
    readonly property real pressResponse: 0.22
    readonly property real pressDamping: 0.7
}
