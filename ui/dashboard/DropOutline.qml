import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// The outline that tells a drag of files is over the page: dashed 6 on, 6 off, 2 points wide, white 0.6, radius
// 14, 12 in from every edge. It takes no clicks and no drops.
RoundedOutline {
    anchors.fill: parent
    anchors.margins: 12
    radius: 14
    lineWidth: 2
    dashed: true
    dash: 6
    strokeColor: Theme.white(0.6)
}
