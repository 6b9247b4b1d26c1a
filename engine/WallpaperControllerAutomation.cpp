/*
 * Derives pause reasons from the system monitor and the hour schedule, and keeps the controller's
 * timers and delayed work in step with its settings and activity. Each update function stops its
 * previous timer before making a new one, so at most one of each kind exists. Every callback goes
 * through weakCall, so it does nothing once the controller is destroyed. A pause change runs
 * setPauseReasons and then applyPlaybackSettings, and only when a flag really changed.
 */
#include "engine/WallpaperControllerInternal.h"

#include "engine/OriginalWallpaperStore.h"
#include "engine/SystemMonitor.h"

#include <QPointer>
#include <QUrl>
#include <cmath>

namespace dp {
namespace {

// A timer or work block that calls the controller while it exists and does nothing once it is gone.
std::function<void()> weakCall(WallpaperController* controller, void (WallpaperController::*operation)())
{
    QPointer<WallpaperController> self(controller);
    return [self, operation] {
        if (self)
            (self.data()->*operation)();
    };
}

// Invalidates and drops the timer; a null pointer is accepted.
void stop(std::shared_ptr<RepeatingTimer>& timer)
{
    if (timer)
        timer->invalidate();
    timer.reset();
}

} // namespace

void WallpaperController::evaluateSystemPause()
{
    const SystemMonitor& monitor = environment_.systemMonitor;
    // Starts from the current reasons, so the user, schedule and finished flags survive and only
    // the system flags are recomputed.
    PauseReasons reasons = pauseReasons_;
    reasons.setFlag(PauseReason::screenLocked, monitor.isScreenLocked());
    reasons.setFlag(PauseReason::displayAsleep, monitor.isDisplayAsleep());
    reasons.setFlag(PauseReason::sessionInactive, !monitor.isSessionActive());
    // Battery and low-power states count only while their setting is on.
    reasons.setFlag(PauseReason::onBattery, pauseOnBattery_ && monitor.isOnBattery());
    reasons.setFlag(PauseReason::lowPower, pauseOnLowPower_ && monitor.isLowPowerMode());
    if (reasons == pauseReasons_)
        return;
    setPauseReasons(reasons);
    applyPlaybackSettings();
}

void WallpaperController::evaluateSchedule()
{
    bool outside = false;
    if (scheduleEnabled_) {
        const qint64 hour = foundation_.scheduler.localHour(foundation_.scheduler.now());
        const qint64 start = scheduleStartHour_;
        const qint64 end = scheduleEndHour_;
        bool inside = true;
        // Hours form a half-open window [start, end): 9 to 17 is inside from 9 through 16. When
        // start > end the window wraps midnight: 22 to 6 is inside at 23 and at 5 but outside at
        // 6. Equal hours stay inside all day.
        if (start < end)
            inside = start <= hour && hour < end;
        else if (start > end)
            inside = hour >= start || hour < end;
        outside = !inside;
    }
    // With scheduling disabled, outside stays false, which clears a leftover schedule flag.
    if (pauseReasons_.testFlag(PauseReason::schedule) == outside)
        return;
    // Here the flag differs from the wanted value, so XOR flips it to match.
    setPauseReasons(pauseReasons_ ^ PauseReason::schedule);
    applyPlaybackSettings();
}

void WallpaperController::updateScheduleTimer()
{
    stop(scheduleTimer_);
    if (scheduleEnabled_)
        scheduleTimer_ = foundation_.scheduler.scheduleRepeating(
            30, 10, std::nullopt, weakCall(this, &WallpaperController::scheduleTimerFired));
    // Evaluated now rather than at the first tick. It also runs when scheduling is disabled, so
    // the flag gets cleared.
    evaluateSchedule();
}

void WallpaperController::updateIdleTimer()
{
    stop(idleTimer_);
    if (idleDim_ && isActive_) {
        idleTimer_ = foundation_.scheduler.scheduleRepeating(3, 1, std::nullopt,
                                                             weakCall(this, &WallpaperController::idleTimerFired));
        return;
    }
    // Without an idle timer nothing would undim them, so dimmed renderers are restored here.
    for (const auto& [id, renderer] : renderers_)
        if (renderer->idleDimmed)
            setIdleDimmed(*renderer, false);
}

void WallpaperController::updateClockTimer()
{
    stop(clockTimer_);
    if (!showOverlayClock_ || !isActive_)
        return;
    // Fills the clock text at once, since the repeating timer is given the next minute boundary.
    clockTimerFired();
    Scheduler& scheduler = foundation_.scheduler;
    clockTimer_ = scheduler.scheduleRepeating(60, 0.2, scheduler.nextMinuteBoundary(scheduler.now()),
                                              weakCall(this, &WallpaperController::clockTimerFired));
}

void WallpaperController::schedulePlaylistTimer()
{
    stop(playlistTimer_);
    // A playlist of fewer than two items has nothing to advance to.
    if (!isPlaylistMode_ || playlist_.size() < 2)
        return;
    const double minutes = playlistIntervalMinutes_;
    // The interval is in seconds with a floor of one minute: 5 minutes gives 300 s, 0.5 gives 60
    // s, and NaN also gives 60.
    const double interval = std::isnan(minutes) ? 60.0 : std::max(minutes * 60.0, 60.0);
    playlistTimer_ = foundation_.scheduler.scheduleRepeating(interval, 5, std::nullopt,
                                                             weakCall(this, &WallpaperController::playlistTimerFired));
}

void WallpaperController::scheduleRebuild()
{
    // Cancelling the pending rebuild merges a burst of calls into one rebuild 0.2 after the last
    // call; while inactive it only cancels.
    if (rebuildWork_)
        rebuildWork_->cancel();
    if (!isActive_)
        return;
    rebuildWork_ =
        foundation_.scheduler.scheduleAfter(0.2, weakCall(this, &WallpaperController::rebuildPlayersKeepingTime));
}

void WallpaperController::debounceScreenChange()
{
    // The same debounce for screen changes, but this one runs even while inactive.
    if (screenChangeWork_)
        screenChangeWork_->cancel();
    screenChangeWork_ =
        foundation_.scheduler.scheduleAfter(0.4, weakCall(this, &WallpaperController::screenParametersChanged));
}

void WallpaperController::handleSystemResume()
{
    if (!isActive_)
        return;
    // After a wake the hour may have crossed a schedule boundary and the clock text is stale.
    evaluateSchedule();
    clockTimerFired();
    foundation_.scheduler.scheduleAfter(1.0, weakCall(this, &WallpaperController::recoverFailedPlayers));
}

void WallpaperController::updateLockScreenStill()
{
    if (!matchLockScreen_ || !isActive_ || currentVideoURL_.isEmpty())
        return;
    OriginalWallpaperStore& store = environment_.wallpaperStore;
    const auto screens = targetScreens();
    // Each still request takes the store's next generation number, which is written back before
    // applyStill.
    const int generation = store.generation() + 1;
    store.setGeneration(generation);
    store.applyStill(QUrl::fromLocalFile(currentVideoURL_), generation, screens);
}

void WallpaperController::restoreDesktopPictures()
{
    environment_.wallpaperStore.restoreOriginals();
}

} // namespace dp
