pragma Singleton
import QtQuick
import Driftpane.Controls

// The gallery's own look beyond the dashboard's theme.
QtObject {
    // The translucent material of the arrows, pills and round buttons: the dashboard's dark see-through fill,
    // at an opacity.
    function material(opacity) {
        return Qt.rgba(Theme.sidebarFill.r, Theme.sidebarFill.g, Theme.sidebarFill.b, Theme.sidebarFill.a * opacity)
    }
    // The system blue of the dark scheme, at an opacity.
    function blue(opacity) { return Qt.rgba(10 / 255, 132 / 255, 1, opacity) }

    // The platform's default animation (the info button of a card comes and goes with it).
    readonly property int defaultDuration: 350
}
