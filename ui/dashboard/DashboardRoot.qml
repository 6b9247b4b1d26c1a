import QtQuick
import Driftpane.Controls

// The dashboard window's content.
Rectangle {
    color: Theme.background
}
