import QtQuick
import QtQuick.Shapes
import Driftpane.Controls

// A rounded rectangle's outline drawn inside its edge, solid or dashed (`dash` on, `dash` off, in points).
Shape {
    id: outline

    property real radius: 0
    property real lineWidth: 1
    property color strokeColor: "white"
    property bool dashed: false
    property real dash: 5

    readonly property real inset: lineWidth / 2
    readonly property real r: Math.max(0, Math.min(radius - inset, (width - lineWidth) / 2, (height - lineWidth) / 2))

    antialiasing: true
    ShapePath {
        strokeColor: outline.strokeColor
        strokeWidth: outline.lineWidth
        fillColor: "transparent"
        strokeStyle: outline.dashed ? ShapePath.DashLine : ShapePath.SolidLine
        // The pattern counts in line widths.
        dashPattern: [outline.dash / outline.lineWidth, outline.dash / outline.lineWidth]
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.RoundJoin

        startX: outline.inset + outline.r
        startY: outline.inset
        PathLine { x: outline.width - outline.inset - outline.r; y: outline.inset }
        PathArc {
            x: outline.width - outline.inset; y: outline.inset + outline.r
            radiusX: outline.r; radiusY: outline.r
        }
        PathLine { x: outline.width - outline.inset; y: outline.height - outline.inset - outline.r }
        PathArc {
            x: outline.width - outline.inset - outline.r; y: outline.height - outline.inset
            radiusX: outline.r; radiusY: outline.r
        }
        PathLine { x: outline.inset + outline.r; y: outline.height - outline.inset }
        PathArc {
            x: outline.inset; y: outline.height - outline.inset - outline.r
            radiusX: outline.r; radiusY: outline.r
        }
        PathLine { x: outline.inset; y: outline.inset + outline.r }
        PathArc {
            x: outline.inset + outline.r; y: outline.inset
            radiusX: outline.r; radiusY: outline.r
        }
    }
}
