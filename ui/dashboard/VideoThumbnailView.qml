import QtQuick
import QtQuick.Window
import Driftpane.Controls
import Driftpane.Dashboard

// A video's still, filling the view (cut to fit), with its corners rounded to `radius`; the "film" symbol while
// there is none. A still the thumbnail maker had ready shows at once; one made for the view fades in over 0.2 s.
// A change of `url` fades the old still out over 0.2 s, under the new one; a change of size keeps it until the
// new one is there. Stills are made at the view's pixel size, off the interface thread.
Item {
    id: view

    property string url
    property real radius: 0
    // The size in points the still is made at: the view's own, unless set (a view that grows for a moment keeps
    // its still and stretches it).
    property size stillSize: Qt.size(width, height)

    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property bool hasStill: still.hasStill

    Rectangle {
        anchors.fill: parent
        radius: view.radius
        color: Theme.white(0.04)
    }
    Symbol {
        anchors.centerIn: parent
        visible: !view.hasStill
        name: "film"
        size: 20
        color: Theme.white(0.15)
    }

    // The still of the video before, fading out.
    VideoStill {
        id: leaving
        anchors.fill: parent
        visible: opacity > 0
        opacity: 0
        NumberAnimation on opacity {
            id: fadeOut
            running: false
            to: 0
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.easeOut
            onFinished: leaving.release()
        }
    }

    VideoStill {
        id: still
        anchors.fill: parent
        url: view.url
        radius: view.radius * view.pixelRatio
        pixelSize: Qt.size(Math.ceil(view.stillSize.width * view.pixelRatio),
                           Math.ceil(view.stillSize.height * view.pixelRatio))
        onStillLeaving: {
            leaving.hold(still)
            leaving.opacity = still.opacity
            fadeOut.restart()
        }
        onStillArrived: (made) => {
            if (made) {
                opacity = 0
                fadeIn.restart()
            } else {
                fadeIn.stop()
                opacity = 1
                // The old still is covered at once: nothing is left to fade.
                fadeOut.stop()
                leaving.opacity = 0
                leaving.release()
            }
        }
        NumberAnimation on opacity {
            id: fadeIn
            running: false
            from: 0
            to: 1
            duration: 200
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.easeOut
        }
    }
}
