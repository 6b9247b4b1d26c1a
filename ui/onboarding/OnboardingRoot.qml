import QtQuick
import Driftpane.Controls

// The onboarding window's content.
Rectangle {
    color: Theme.background
}
