#pragma once

namespace dp {
class WallpaperController;
}

namespace dp::bench {

// The processor time of a wallpaper whose picture never changes: a one-frame clip, looping, played by the
// controller until it shows, then measured for ten seconds. Prints
// "one-picture wallpaper: <CPU-s per s> (target 0.01) ratio <r>" and gives the ratio (99 when it never showed).
double measureStillPicture(WallpaperController& controller);

} // namespace dp::bench
