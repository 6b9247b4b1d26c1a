import QtQuick
import Driftpane.Controls
import Driftpane.Gallery

// The gallery's hero, 420 high: the live backdrop of the featured preset shown, a darkening gradient, the arrows,
// the caption and the page dots. A new position brings a new backdrop (cross-fading over 0.8 s) and a new caption.
Item {
    id: hero

    required property PresetsViewModel viewModel
    required property GalleryServices gallery

    clip: true

    Component {
        id: backdropComponent
        HeroVideoLayer {}
    }
    Component {
        id: captionComponent
        HeroCaption {}
    }

    Item {
        id: backdrops
        anchors.fill: parent
        property Item current: null
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.55; color: Theme.black(0.5) }
            GradientStop { position: 1; color: "black" }
        }
    }

    // The arrows, at mid-height on both sides.
    HeroArrow {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        symbol: "chevron.left"
        onClicked: hero.viewModel.stepHero(true)
    }
    HeroArrow {
        x: parent.width - 14 - width
        anchors.verticalCenter: parent.verticalCenter
        symbol: "chevron.right"
        onClicked: hero.viewModel.stepHero(false)
    }

    Item {
        id: captions
        anchors.fill: parent
        property Item current: null
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        spacing: 5
        Repeater {
            model: hero.viewModel.featuredCount
            Rectangle {
                required property int index
                // 1 for the dot of the preset shown, 0 for the others; springs between them.
                property real wide: index === hero.viewModel.shownHeroIndex ? 1 : 0
                Behavior on wide { Spring { response: 0.35; dampingFraction: 0.7 } }
                anchors.verticalCenter: parent.verticalCenter
                width: 5 + 13 * wide
                height: 5
                radius: 2.5
                color: Theme.white(0.3 + 0.7 * Math.min(Math.max(wide, 0), 1))
            }
        }
    }

    // Replaces the backdrop and the caption by those of the position shown now; the first ones appear at once.
    function show(animated) {
        const preset = viewModel.heroPreset
        const hasPreset = preset.filename !== undefined
        if (backdrops.current)
            animated ? backdrops.current.leave() : backdrops.current.destroy()
        if (captions.current)
            animated ? captions.current.leave() : captions.current.destroy()
        backdrops.current = null
        captions.current = null
        if (!hasPreset)
            return
        const backdrop = backdropComponent.createObject(backdrops, { gallery: hero.gallery, preset: preset })
        backdrop.anchors.fill = backdrops
        backdrop.active = Qt.binding(() => hero.viewModel.active)
        if (animated)
            backdrop.arrive()
        backdrops.current = backdrop
        const caption = captionComponent.createObject(captions, { preset: preset, arrives: animated })
        caption.anchors.left = captions.left
        caption.anchors.right = captions.right
        caption.anchors.bottom = captions.bottom
        caption.play.connect(() => hero.viewModel.playPreset(preset.filename))
        caption.details.connect(() => hero.viewModel.showDetails(preset.filename))
        captions.current = caption
    }

    Connections {
        target: hero.viewModel
        function onHeroIndexChanged() { hero.show(true) }
    }
    Component.onCompleted: show(false)
}
