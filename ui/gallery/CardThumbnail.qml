import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// A preset's poster: the still of its video once the thumbnail maker has it; until then (or for a video that is
// missing) its category's placeholder gradient with the category symbol at 26 pt thin in white at 0.2. Corners
// rounded to `radius`.
Item {
    id: thumbnail

    required property GalleryServices gallery
    required property var preset
    property real radius: 0

    GradientRoundedRect {
        anchors.fill: parent
        visible: !poster.ready
        radius: thumbnail.radius
        firstColor: thumbnail.preset.placeholderFirst
        secondColor: thumbnail.preset.placeholderSecond
    }
    Symbol {
        anchors.centerIn: parent
        visible: !poster.ready
        name: thumbnail.preset.symbol
        size: 26
        weight: Font.Thin
        color: Theme.white(0.2)
    }
    PresetPoster {
        id: poster
        anchors.fill: parent
        gallery: thumbnail.gallery
        filename: thumbnail.preset.filename
        radius: thumbnail.radius
    }
}
