import QtQuick
import QtQuick.Shapes

// The soft light behind a page: a radial gradient from the centre, in the page's two colours, that fades into the
// next page's colours when the page changes.
Shape {
    id: glow

    property color first: "black"
    property color second: "black"

    // Ease in and out over 0.6 s.
    Behavior on first {
        ColorAnimation { duration: 600; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }
    Behavior on second {
        ColorAnimation { duration: 600; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    ShapePath {
        strokeColor: "transparent"
        // From radius 50 (the first colour, and inside it) out to radius 400.
        fillGradient: RadialGradient {
            centerX: glow.width / 2
            centerY: glow.height / 2
            centerRadius: 400
            focalX: glow.width / 2
            focalY: glow.height / 2
            focalRadius: 50
            GradientStop { position: 0; color: Qt.rgba(glow.first.r, glow.first.g, glow.first.b, 0.15) }
            GradientStop { position: 0.5; color: Qt.rgba(glow.second.r, glow.second.g, glow.second.b, 0.08) }
            GradientStop { position: 1; color: Qt.rgba(glow.second.r, glow.second.g, glow.second.b, 0) }
        }
        startX: 0
        startY: 0
        PathLine { x: glow.width; y: 0 }
        PathLine { x: glow.width; y: glow.height }
        PathLine { x: 0; y: glow.height }
        PathLine { x: 0; y: 0 }
    }
}
