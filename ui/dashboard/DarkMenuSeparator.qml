import QtQuick
import QtQuick.Controls.Basic
import Driftpane.Controls

// The line between groups of a DarkMenu's items.
MenuSeparator {
    topPadding: 4
    bottomPadding: 4
    contentItem: Rectangle {
        implicitWidth: 150
        implicitHeight: 1
        color: Theme.white(0.1)
    }
}
