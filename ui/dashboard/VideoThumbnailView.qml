import QtQuick
import QtQuick.Window
import Driftpane.Controls
import Driftpane.Dashboard

// A video's still, filling the view (cut to fit), with its corners rounded to `radius`; the "film" symbol while
// there is none. A still the thumbnail maker had ready shows at once; one made for the view fades in over 0.2 s.
// A change of `url` clears the old still at once; a change of size keeps it until the new one is there. Stills
// are made at the view's pixel size, off the interface thread (the "videostill" image provider).
Item {
    id: view

    property string url
    property real radius: 0
    // The size in points the still is made at: the view's own, unless set (a view that grows for a moment keeps
    // its still and stretches it).
    property size stillSize: Qt.size(width, height)

    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1
    readonly property bool hasStill: shown.status === Image.Ready && shown.source != ""

    // The still wanted now, and the size to make it at (whole pixels).
    readonly property string wantedSource: url !== "" && stillSize.width >= 1 && stillSize.height >= 1
                                           ? VideoStills.source(url, radius * pixelRatio) : ""
    readonly property size wantedSize: Qt.size(Math.ceil(stillSize.width * pixelRatio),
                                               Math.ceil(stillSize.height * pixelRatio))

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

    // What shows: the last still that arrived for the current video.
    Image {
        id: shown
        anchors.fill: parent
        asynchronous: true
        cache: true
        smooth: true
        fillMode: Image.Stretch
        visible: view.hasStill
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

    // What is on its way: the still for the current video and size.
    Image {
        id: next
        visible: false
        asynchronous: true
        cache: true
        source: view.wantedSource
        sourceSize: view.wantedSize
        // Whether it fades in: only a still that had to be made.
        property bool fades: false
        onStatusChanged: follow()
        function follow() {
            if (status === Image.Loading) {
                fades = !VideoStills.isCached(view.url)
            } else if (status === Image.Ready) {
                const sameVideo = shown.source == source
                // The pixmap is in the engine's cache now: the shown image takes it at once. Only what differs
                // is set, so that no other size or video is asked for on the way.
                if (!sameVideo)
                    shown.source = ""
                if (shown.sourceSize.width !== sourceSize.width || shown.sourceSize.height !== sourceSize.height)
                    shown.sourceSize = sourceSize
                if (!sameVideo)
                    shown.source = source
                if (fades && !sameVideo) {
                    shown.opacity = 0
                    fadeIn.restart()
                } else {
                    fadeIn.stop()
                    shown.opacity = 1
                }
            } else if (status === Image.Error || status === Image.Null) {
                if (shown.source != source)
                    shown.source = ""
            }
        }
        onSourceChanged: {
            // Another video: its still or the placeholder, never the old one.
            if (shown.source != source && status !== Image.Ready)
                shown.source = ""
        }
        Component.onCompleted: follow()
    }
}
