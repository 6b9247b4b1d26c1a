import QtQuick
import Driftpane.Controls
import Driftpane.Onboarding

// The first-run introduction, filling its window: five pages, each with a symbol, a title and a two-line text over a
// glow in the page's colours, with page dots and Back / Continue buttons. "Get Started" on the last page ends it.
Rectangle {
    id: root

    // Emitted once, by "Get Started" on the last page.
    signal finished()
    // A press that no button takes (the background, the texts, the symbol, the dots): the window moves itself from
    // it (QWindow::startSystemMove), as the press is the view's and not left unaccepted for the window to see.
    signal backgroundPressed()

    // The shown page and the steps between pages; on the program's timers unless given one.
    property OnboardingPager pager: OnboardingPager {}

    // The translucent material of the Back button: a light veil over the dark page.
    readonly property color material: Qt.rgba(0.24, 0.24, 0.26, 0.55)

    implicitWidth: 520
    implicitHeight: 560
    color: "black"

    Component.onCompleted: pager.appear()

    Connections {
        target: root.pager
        function onFinished() { root.finished() }
        // A new page brings a new symbol, which starts hidden and shrunk whatever the last one was doing.
        function onCurrentPageChanged() { symbol.hideAtOnce() }
        function onSymbolShownChanged() { symbol.springTo(root.pager.symbolShown) }
    }

    MouseArea {
        anchors.fill: parent
        onPressed: root.backgroundPressed()
    }

    OnboardingGlow {
        anchors.fill: parent
        first: root.pager.firstColor
        second: root.pager.secondColor
    }

    // The content, centred in the view inside a padding of 40.
    Column {
        anchors.centerIn: parent
        width: parent.width - 80

        Item {
            id: symbol

            function springTo(shown) {
                symbolScale.stop()
                symbolOpacity.stop()
                symbolScale.to = shown ? 1 : 0.8
                symbolOpacity.to = shown ? 1 : 0
                symbolScale.start()
                symbolOpacity.start()
            }
            function hideAtOnce() {
                symbolScale.stop()
                symbolOpacity.stop()
                scale = 0.8
                opacity = 0
            }

            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            scale: 0.8
            opacity: 0

            GradientSymbol {
                anchors.fill: parent
                name: root.pager.icon
                size: 64
                firstColor: root.pager.firstColor
                secondColor: root.pager.secondColor
                shadowColor: Qt.rgba(firstColor.r, firstColor.g, firstColor.b, 0.4)
                shadowRadius: 30
            }

            Spring {
                id: symbolScale
                target: symbol
                property: "scale"
                response: root.pager.symbolSpringResponse
                epsilon: 0.002
            }
            Spring {
                id: symbolOpacity
                target: symbol
                property: "opacity"
                response: root.pager.symbolSpringResponse
                epsilon: 0.002
            }
        }

        Item { width: 1; height: 32 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: root.pager.title
            font.family: Theme.fontFamily
            font.pixelSize: 28
            font.weight: Font.Bold
            color: Theme.primary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item { width: 1; height: 12 }

        Text {
            id: subtitle

            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width)
            text: root.pager.subtitle
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            // 4 more between the lines.
            lineHeightMode: Text.FixedHeight
            lineHeight: subtitleMetrics.height + 4

            FontMetrics {
                id: subtitleMetrics
                font: subtitle.font
            }
        }

        Item { width: 1; height: 40 }

        PageDots {
            anchors.horizontalCenter: parent.horizontalCenter
            count: root.pager.pageCount
            current: root.pager.currentPage
        }

        Item { width: 1; height: 32 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16

            OnboardingButton {
                visible: root.pager.currentPage >= 1
                text: "Back"
                textColor: Theme.primary
                font.weight: Font.Medium
                horizontalPadding: 24
                fill: root.material
                onClicked: root.pager.goBack()
            }

            OnboardingButton {
                text: root.pager.isLast ? "Get Started" : "Continue"
                textColor: "white"
                font.weight: Font.DemiBold
                horizontalPadding: 28
                gradientColors: [root.pager.firstColor, root.pager.secondColor]
                onClicked: root.pager.advance()
            }
        }
    }
}
