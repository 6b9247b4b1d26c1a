import QtQuick
import Driftpane.Controls
import Driftpane.Dashboard

// Now Playing's mood: the name of the mood the look matches ("Custom" for none) and a row of the eight mood
// chips, the matched one chosen; a chip applies its mood.
CardSurface {
    id: card

    required property NowPlayingModel model

    implicitHeight: body.implicitHeight + 2 * 14

    Column {
        id: body
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, current.implicitHeight)
            Row {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "sparkles"
                    size: 11
                    color: Theme.white(0.4)
                }
                ThemedText {
                    id: heading
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Mood"
                    size: 12
                    weight: Font.DemiBold
                    font.capitalization: Font.AllUppercase
                    font.letterSpacing: 1
                    color: Theme.white(0.7)
                }
            }
            ThemedText {
                id: current
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: card.model.moodName
                size: 11
                weight: Font.Medium
                color: Theme.white(0.5)
            }
        }

        Flickable {
            width: parent.width
            height: chips.height
            contentWidth: chips.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chips
                topPadding: 1
                bottomPadding: 1
                spacing: 8
                Repeater {
                    model: Moods.names
                    MoodChip {
                        required property string modelData
                        preset: modelData
                        selected: card.model.matchingMood === modelData
                        onClicked: card.model.applyMood(modelData)
                    }
                }
            }
        }
    }
}
