import QtQuick
import Driftpane.Controls

// A button with the press feedback the dashboard's buttons share (see PlainButton): while pressed its content
// shrinks to 0.96 and dims to 0.85 on a spring.
PlainButton {
    pressFeedback: true
}
