import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The large card of Now Playing, 260 points high: the current video's still with its name, status and playing
// indicator over a darkening gradient; with nothing loaded a dashed drop zone that asks for a video (a click on
// it is `chooseRequested`), or a small spinner while the first video loads. Its border brightens and thickens
// while files are dragged over the page.
Item {
    id: hero

    required property WallpaperController controller
    property bool isHoveringDrop: false

    signal chooseRequested()

    readonly property bool hasVideo: controller.currentVideoURL !== ""

    implicitHeight: 260

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Theme.white(0.03)
    }

    LoadingSpinner {
        anchors.centerIn: parent
        visible: !hero.hasVideo && hero.controller.isLoading
    }

    Column {
        anchors.centerIn: parent
        visible: !hero.hasVideo && !hero.controller.isLoading
        spacing: 12
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "video.badge.plus"
            size: 36
            weight: Font.Light
            color: Theme.white(0.45)
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Drop a video here"
            size: 15
            weight: Font.DemiBold
            color: Theme.white(0.78)
        }
        ThemedText {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "or click to choose \u2014 " + NowPlayingTexts.supportedFormats
            size: 11
            color: Theme.white(0.35)
        }
    }

    Item {
        anchors.fill: parent
        visible: hero.hasVideo
        VideoThumbnailView {
            anchors.fill: parent
            url: hero.controller.currentVideoURL
            radius: 20
        }
        // Darkens the lower part behind the caption.
        Rectangle {
            anchors.fill: parent
            radius: 20
            gradient: Gradient {
                GradientStop { position: 0.3; color: "transparent" }
                GradientStop { position: 1.0; color: Theme.black(0.8) }
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: bars.left
            anchors.bottom: parent.bottom
            anchors.margins: 18
            spacing: 3
            ThemedText {
                width: parent.width
                text: hero.controller.currentVideoName
                size: 17
                weight: Font.DemiBold
                color: "white"
            }
            ThemedText {
                width: parent.width
                text: hero.controller.statusText
                size: 11
                color: Theme.white(0.6)
            }
        }
        EqualizerBars {
            id: bars
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 18
            width: 20
            height: 18
            isPlaying: hero.controller.isRunning
        }
    }

    RoundedOutline {
        id: outline
        anchors.fill: parent
        radius: 20
        dashed: !hero.hasVideo
        dash: 5
        lineWidth: hero.isHoveringDrop ? 2 : 1
        strokeColor: Theme.white(hero.isHoveringDrop ? 0.6 : 0.08)
        Behavior on lineWidth {
            NumberAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOut }
        }
        Behavior on strokeColor {
            ColorAnimation { duration: 150; easing.type: Easing.BezierSpline; easing.bezierCurve: Theme.easeOut }
        }
    }

    // Only without a video does a click do something; the card's rounded shape takes it.
    MouseArea {
        anchors.fill: parent
        enabled: !hero.hasVideo
        containmentMask: QtObject {
            function contains(point: point): bool {
                const r = 20
                const cx = Math.min(Math.max(point.x, r), hero.width - r)
                const cy = Math.min(Math.max(point.y, r), hero.height - r)
                const dx = point.x - cx
                const dy = point.y - cy
                return point.x >= 0 && point.y >= 0 && point.x <= hero.width && point.y <= hero.height
                       && dx * dx + dy * dy <= r * r
            }
        }
        onClicked: hero.chooseRequested()
    }
}
