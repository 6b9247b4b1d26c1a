import QtQuick
import Driftpane.Controls

// The playing indicator: three thin bars that pulse out of step while `isPlaying` and the indicator is on screen,
// and rest at a quarter of their height otherwise, with nothing animating. They step with the other moving things of
// their window (see EqualizerMotion). A change of size starts the pulse over.
Item {
    id: bars

    property bool isPlaying: false

    EqualizerMotion {
        id: motion
        window: bars.Window.window
        running: bars.isPlaying && bars.visible && bars.Window.window !== null
                 && bars.Window.visibility !== Window.Hidden && bars.Window.visibility !== Window.Minimized
    }
    onWidthChanged: motion.restart()
    onHeightChanged: motion.restart()

    component Bar: Rectangle {
        required property int index
        property real heightScale
        x: (bars.width - 13) / 2 + index * 5
        y: (bars.height - height) / 2
        width: 3
        height: bars.height * heightScale
        radius: 1
        color: Theme.white(0.6)
    }
    Bar { index: 0; heightScale: motion.scale0 }
    Bar { index: 1; heightScale: motion.scale1 }
    Bar { index: 2; heightScale: motion.scale2 }
}
