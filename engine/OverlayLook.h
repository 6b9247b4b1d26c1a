#pragma once

#include <QColor>

namespace dp {

// The part of the look that the renderer draws itself over the video.
struct OverlayLook {
    double dim = 0;             // opacity of the black dim layer, 0 = no darkening
    QColor tint = Qt::black;    // tint colour
    double tintAlpha = 0;       // opacity of the tint colour
    double vignette = 0;        // vignette strength
    double opacity = 1;         // opacity of the whole stage

    friend bool operator==(const OverlayLook&, const OverlayLook&) = default;

    // The dim layer's opacity: dim clamped to 0…1, raised to 1 − 0.4·(1 − dim) while the user is idle.
    static double dimOpacity(double dim, bool idleDimmed);
    // The stage's opacity once shown: opacity clamped to 0.05…1, so the wallpaper never vanishes entirely.
    double stageOpacity() const;
};

} // namespace dp
