pragma Singleton
import QtQuick

// The Settings page's own look: the grouped form's sections and rows and the controls in them, drawn dark like
// the rest of the dashboard. Sizes are logical pixels.
QtObject {
    // The desktop's accent for a switch that is on, a slider's filled part and a chosen menu row.
    readonly property color accent: Qt.rgba(0.04, 0.52, 1.0, 1)
    readonly property color orange: Qt.rgba(1.0, 0.62, 0.04, 1)
    readonly property color destructive: Qt.rgba(1.0, 0.27, 0.23, 1)

    // Text sizes: body, callout, caption.
    readonly property real body: 13
    readonly property real callout: 12
    readonly property real caption: 10

    // The form: its margins, the space between sections, a section's header and footer.
    readonly property real formMargin: 20
    readonly property real sectionSpacing: 20
    readonly property real headerGap: 7
    readonly property real footerGap: 6
    readonly property color headerColor: Qt.rgba(1, 1, 1, 0.85)
    readonly property color footerColor: Qt.rgba(1, 1, 1, 0.45)

    // A section's group: a rounded panel with rows inside, a hairline between rows.
    readonly property real groupRadius: 10
    readonly property color groupFill: Qt.rgba(1, 1, 1, 0.05)
    readonly property color groupBorder: Qt.rgba(1, 1, 1, 0.07)
    readonly property color separator: Qt.rgba(1, 1, 1, 0.07)
    readonly property real rowHeight: 40
    readonly property real rowInset: 12

    // Controls.
    readonly property color controlFill: Qt.rgba(1, 1, 1, 0.1)
    readonly property color controlBorder: Qt.rgba(1, 1, 1, 0.1)
    readonly property color trackFill: Qt.rgba(1, 1, 1, 0.16)
    readonly property color menuFill: Qt.rgba(0.17, 0.17, 0.19, 1)
    readonly property real disabledOpacity: 0.4
}
