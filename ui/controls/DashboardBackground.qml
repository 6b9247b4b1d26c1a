import QtQuick
import Driftpane.Controls

// The background of every page: from a deep blue-black at the top to black at the bottom. Fill the page with it.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: Theme.backgroundTop }
        GradientStop { position: 1; color: Theme.background }
    }
}
