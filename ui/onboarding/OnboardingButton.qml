import QtQuick
import Driftpane.Controls
import Driftpane.Onboarding

// A borderless button: a 14-point label on a capsule, filled with one colour or, given two, with a gradient from
// left to right under a soft shadow of the first.
Item {
    id: button

    property alias text: label.text
    property alias textColor: label.color
    property alias font: label.font
    property real horizontalPadding: 24
    property color fill: "transparent"
    property list<color> gradientColors

    signal clicked()

    implicitWidth: label.implicitWidth + 2 * horizontalPadding
    implicitHeight: label.implicitHeight + 20

    Rectangle {
        anchors.fill: parent
        visible: button.gradientColors.length < 2
        radius: height / 2
        color: button.fill
    }

    GradientCapsule {
        anchors.fill: parent
        visible: button.gradientColors.length >= 2
        firstColor: visible ? button.gradientColors[0] : "transparent"
        secondColor: visible ? button.gradientColors[1] : "transparent"
        shadowColor: Qt.rgba(firstColor.r, firstColor.g, firstColor.b, 0.4)
        shadowRadius: 12
        shadowOffset: Qt.point(0, 4)
    }

    Text {
        id: label
        anchors.centerIn: parent
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
