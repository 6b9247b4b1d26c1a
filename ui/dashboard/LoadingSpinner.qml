import QtQuick
import QtQuick.Shapes
import Driftpane.Controls

// A small indeterminate spinner: an open ring turning once a second while it is shown.
Item {
    id: spinner

    implicitWidth: 18
    implicitHeight: 18

    Shape {
        id: ring
        anchors.fill: parent
        antialiasing: true
        ShapePath {
            strokeColor: Theme.white(0.6)
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: spinner.width / 2 - 1
                radiusY: spinner.height / 2 - 1
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
