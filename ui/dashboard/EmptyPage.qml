import QtQuick
import Driftpane.Controls

// The page of a section whose page isn't built: the page background and nothing on it.
DashboardBackground {
}
