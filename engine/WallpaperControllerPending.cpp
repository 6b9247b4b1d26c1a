/*
 * Gives the controller's renderer, look, schedule, idle, clock, playlist-timer, lock-screen and
 * desktop-picture operations bodies that return at once without any effect. Playback and settings
 * code can therefore call them in any order and state, and nothing is changed.
 */
#include "engine/WallpaperControllerInternal.h"

// Operations whose bodies come with the renderer coordination and the automation timers.
namespace dp {

void WallpaperController::applyPlaybackSettings() {}
void WallpaperController::applyLook(bool) {}
void WallpaperController::syncRenderers(bool) {}
void WallpaperController::scheduleRebuild() {}
void WallpaperController::evaluateSystemPause() {}
void WallpaperController::evaluateSchedule() {}
void WallpaperController::updateIdleTimer() {}
void WallpaperController::updateClockTimer() {}
void WallpaperController::updateScheduleTimer() {}
void WallpaperController::schedulePlaylistTimer() {}
void WallpaperController::updateLockScreenStill() {}
void WallpaperController::applyVideoGravityToRenderers() {}
void WallpaperController::applyClockVisibilityToRenderers() {}
void WallpaperController::restoreDesktopPictures() {}

} // namespace dp
