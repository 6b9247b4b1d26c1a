import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// The hero's backdrop for one featured preset: its category's gradient with the preset's live preview over it,
// which fades in over 0.5 s once it is made. The preview is made when the backdrop appears and stopped when it
// goes. An arriving backdrop (`arrive`) fades in over 0.8 s; a leaving one (`leave`) holds its picture while it
// fades out over 0.8 s, then goes.
Item {
    id: layer

    required property GalleryServices gallery
    required property var preset
    // The page can be seen (else the preview holds its picture and decodes nothing).
    property bool active: true
    property bool leaving: false

    function arrive() {
        fadeIn.start()
    }
    function leave() {
        fadeIn.stop()
        leaving = true
        fadeOut.start()
    }

    GradientRoundedRect {
        anchors.fill: parent
        // Once the preview covers it, it is left undrawn.
        visible: view.opacity < 1
        firstColor: layer.preset.heroFirst
        secondColor: layer.preset.heroSecond
    }

    PlayerLayerView {
        id: view
        anchors.fill: parent
        player: preview.player
        visible: preview.player !== null || opacity > 0
        opacity: preview.player !== null ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: 500; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeInOut }
        }
    }

    PresetPreview {
        id: preview
        gallery: layer.gallery
        filename: layer.preset.filename
        paused: !layer.active || layer.leaving
    }

    NumberAnimation {
        id: fadeIn
        target: layer
        property: "opacity"
        from: 0
        to: 1
        duration: 800
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.easeInOut
    }
    NumberAnimation {
        id: fadeOut
        target: layer
        property: "opacity"
        to: 0
        duration: 800
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.easeInOut
        onFinished: layer.destroy()
    }

    Component.onCompleted: preview.start()
}
