/*
 * Keeps one WallpaperRenderer per target display in renderers_, keyed by display ID, and pushes
 * the controller's settings, look and timer ticks to them. syncRenderers reconciles the map with
 * the current screens: it retires renderers whose screen went away and creates new ones through
 * makeRenderer. configure and applyLook then copy the playback and visual settings onto each
 * renderer. playerTask builds player items on a background queue and posts them back through the
 * scheduler; stale results are dropped there by checking loadGeneration_ and the renderer
 * registered for the display. Renderer callbacks reach the controller through a QPointer, so they
 * do nothing once it is gone.
 */
#include "engine/WallpaperControllerInternal.h"

#include "engine/ColorFromHex.h"
#include "engine/PlayerItemFactory.h"
#include "platform/compositor/Transaction.h"
#include "platform/x11/IdleTime.h"
#include "platform/x11/Screens.h"
#include "platform/foundation/StepLog.h"

#include <QPointer>
#include <set>
#include <utility>

namespace dp {

std::vector<ScreenInfo> WallpaperController::targetScreens() const
{
    auto screens = environment_.screens.screens();
    // With applyAllDisplays_ off, only the first screen is used, which is the same screen that
    // primaryRenderer prefers.
    if (!applyAllDisplays_ && screens.size() > 1)
        screens.resize(1);
    return screens;
}

std::optional<media::MediaTime> WallpaperController::referenceTime() const
{
    const auto primary = primaryRenderer();
    if (!primary)
        return std::nullopt;
    // Null means there is no renderer. A renderer without a player counts as time zero.
    return primary->slot ? primary->slot->player->currentTime() : media::MediaTime::zero();
}

void WallpaperController::retire(const std::shared_ptr<WallpaperRenderer>& renderer, double fade)
{
    // The renderer is marked closed first, so syncRenderers and turnOff skip it. Occlusion
    // observing stops even while it is still fading.
    renderer->closed = true;
    renderer->occlusionObserver.reset();
    // A fade of 0.01 s or less, or a stage that was never shown, closes the renderer at once.
    if (fade > 0.01 && renderer->stageShown) {
        // The controller keeps the renderer until its fade has ended. The completion holds it weakly: held by the
        // stage's animation, it would otherwise keep the renderer (and its players) alive for good when the fade
        // never ends, as when the program quits during it; such a renderer is closed with the controller.
        fadingRenderers_.push_back(renderer);
        Transaction transaction(renderer->animationClock());
        transaction.setCompletion([self = QPointer<WallpaperController>(this), weak = std::weak_ptr(renderer)] {
            const auto faded = weak.lock();
            if (!faded)
                return;
            faded->close();
            // The controller may already be gone by now; the renderer is closed anyway, but no
            // list is touched.
            if (self)
                std::erase(self->fadingRenderers_, faded);
        });
        // The opacity change is made inside the transaction, so the completion runs when this fade
        // ends.
        renderer->fadeOpacity(*renderer->stage, 0.0f, fade);
        transaction.commit();
    } else {
        renderer->close();
    }
}

void WallpaperController::syncRenderers(bool startNew)
{
    if (!isActive_)
        return;
    const auto screens = targetScreens();
    // These are the display IDs to keep; any other renderer in the map is retired without a fade
    // and erased.
    std::set<quint32> wanted;
    for (const auto& screen : screens)
        wanted.insert(screen.displayID);

    for (auto it = renderers_.begin(); it != renderers_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        if (!it->second->closed)
            retire(it->second, 0);
        it = renderers_.erase(it);
    }

    // The time is read after stale renderers are removed but before new ones exist, so newcomers
    // join the remaining primary's position. When no renderer remains, the time is null and
    // newcomers start from the beginning.
    const auto time = referenceTime();
    for (const auto& screen : screens) {
        if (const auto it = renderers_.find(screen.displayID); it != renderers_.end()) {
            WallpaperRenderer& renderer = *it->second;
            // A closed renderer that is still registered is skipped and is not replaced.
            if (renderer.closed)
                continue;
            // An existing renderer follows frame and scale changes and is sent behind other
            // windows again.
            if (renderer.window->frame() != screen.frame)
                renderer.window->setFrame(screen.frame, true);
            renderer.clockTime->setContentsScale(screen.backingScale);
            renderer.clockDate->setContentsScale(screen.backingScale);
            renderer.window->orderBack();
            continue;
        }
        auto renderer = makeRenderer(screen);
        renderers_[screen.displayID] = renderer;
        // Without startNew, the new renderer is only registered. The 0.4 passed as the crossfade
        // applies to its first player.
        if (startNew)
            startPlayback(renderer, time, !time.has_value(), 0.4);
    }
}

std::shared_ptr<WallpaperRenderer> WallpaperController::makeRenderer(const ScreenInfo& screen)
{
    auto renderer = WallpaperRenderer::create(screen, environment_.renderers);
    renderer->setGravity(videoGravityForRawFitMode(videoFitModeRaw_));
    renderer->showsClock = showOverlayClock_;
    renderer->clockContainer->setHidden(!showOverlayClock_);
    renderer->updateClock();
    QPointer<WallpaperController> self(this);
    renderer->onFailure = [self](const QString& message) {
        if (self)
            self->rendererDidFail(message);
    };
    renderer->onPlayedToEnd = [self] {
        if (self)
            self->rendererDidPlayToEnd();
    };
    renderer->onDesktopDrawnOver = [self](const QString& program) {
        if (self)
            self->desktopDrawnOverRenderer(program);
    };
    renderer->onFirstPicture = [self] {
        if (self)
            Q_EMIT self->wallpaperShown();
    };
    // A covered desktop that was detected before the callback was attached is reported here too;
    // desktopDrawnOverRenderer reports only once anyway.
    if (renderer->desktopDrawnOver)
        desktopDrawnOverRenderer(*renderer->desktopDrawnOver);
    // The new renderer is not yet in renderers_ at this point, so if another renderer exists it is
    // taken as primary and this one starts muted. playerTask runs configure again after
    // registration, which corrects the mute.
    configure(*renderer);
    renderer->applyLook(overlayLook(), false);
    return renderer;
}

void WallpaperController::configure(WallpaperRenderer& renderer)
{
    renderer.rate = static_cast<float>(rawValue(playbackSpeed())); // a stored value that is no speed plays at 1×
    renderer.updatePlayback();

    renderer.volume = static_cast<float>(volume_);
    if (renderer.slot)
        renderer.slot->player->setVolume(renderer.volume);

    const auto primary = primaryRenderer();
    // Only the primary renderer is heard, so several screens do not play the sound at once. With
    // no primary, only isMuted_ decides.
    renderer.isMuted = isMuted_ || (primary && primary.get() != &renderer);
    if (renderer.slot)
        renderer.slot->player->setMuted(renderer.isMuted);

    renderer.pauseWhenHidden = pauseWhenHidden_;
    renderer.updatePlayback();

    renderer.wantsPlayback = !pauseReasons_;
    renderer.updatePlayback();
}

void WallpaperController::applyPlaybackSettings()
{
    for (const auto& [id, renderer] : renderers_)
        configure(*renderer);
}

OverlayLook WallpaperController::overlayLook() const
{
    OverlayLook look;
    // Brightness below 1 becomes dimming, so 0.7 gives a dim of 0.3. Brightness above 1 gives no
    // dimming and instead feeds exposure in effectParams.
    look.dim = std::max(1.0 - wallpaperBrightness_, 0.0);
    // A tint hex that cannot be parsed falls back to black.
    look.tint = colorFromHex(tintColorHex_).value_or(QColor(Qt::black));
    look.tintAlpha = tintIntensity_;
    look.vignette = vignetteAmount_;
    look.opacity = wallpaperOpacity_;
    return look;
}

EffectParams WallpaperController::effectParams() const
{
    EffectParams params;
    // Negative settings are clamped to zero so the effects never receive them.
    params.blur = std::max(blurRadius_, 0.0);
    params.saturation = std::max(saturation_, 0.0);
    // Only brightness above 1 raises exposure: 1.5 gives (1.5 - 1) × 1.6 = 0.8.
    params.exposure = std::max(wallpaperBrightness_ - 1.0, 0.0) * 1.6;
    params.grain = std::max(grainAmount_, 0.0);
    return params;
}

void WallpaperController::applyLook(bool animated)
{
    // While suppressed, setting changes do not reach the renderers. resetAllSettings and applyMood
    // lift the suppression and then call this once.
    if (suppressLook_)
        return;
    const EffectParams params = effectParams();
    // The box is written even when inactive, because playerTask hands this same box to each new
    // player item.
    effectBox_->write(params);
    const OverlayLook look = overlayLook();
    for (const auto& [id, renderer] : renderers_)
        renderer->applyLook(look, animated);
    if (!isActive_)
        return;
    const bool needed = !params.isNeutral();
    // Turning the filter on or off needs new player items, so a rebuild is scheduled instead of an
    // update in place.
    if (needed != compositionActive_) {
        scheduleRebuild();
        return;
    }
    if (!needed || !pauseReasons_)
        return;
    // Paused with the filter running: have the paused frame rendered again with the new values.
    for (const auto& [id, renderer] : renderers_) {
        if (!renderer->slot)
            continue;
        const auto item = renderer->slot->player->currentItem();
        if (!item)
            continue;
        if (const auto composition = item->videoComposition())
            item->setVideoComposition(composition->copy());
    }
}

void WallpaperController::reloadPlayers(std::optional<media::MediaTime> time, bool fromStart, double crossfade)
{
    const EffectParams params = effectParams();
    // Recording whether the filter is on is what lets applyLook later tell when a rebuild is
    // needed.
    compositionActive_ = !params.isNeutral();
    effectBox_->write(params);
    // Without an asset nothing is loaded, but the effect state above is still updated.
    if (!currentAsset_)
        return;
    for (const auto& [id, renderer] : renderers_)
        playerTask(renderer, time, fromStart, crossfade);
}

void WallpaperController::startPlayback(const std::shared_ptr<WallpaperRenderer>& renderer,
                                        std::optional<media::MediaTime> time, bool fromStart, double crossfade)
{
    if (currentAsset_)
        playerTask(renderer, time, fromStart, crossfade);
}

void WallpaperController::playerTask(const std::shared_ptr<WallpaperRenderer>& renderer,
                                     std::optional<media::MediaTime> time, bool fromStart, double crossfade)
{
    struct Request {
        std::shared_ptr<media::Asset> asset;
        std::shared_ptr<EffectBox> box;
        bool applyEffects;
        double cap;
        qint64 generation;
        bool loop;
        media::MediaTime time;
        bool fromStart;
        double crossfade;
        std::weak_ptr<WallpaperRenderer> renderer;
        quint32 displayID;
    };
    // Everything the task needs is copied in now, so later setting changes do not affect a player
    // already being built. A missing time becomes an invalid time, with fromStart set.
    auto request = std::make_shared<Request>(Request{currentAsset_, effectBox_, compositionActive_, fpsLimit_,
                                                     loadGeneration_, loopPlayback_,
                                                     time.value_or(media::MediaTime::invalid()), fromStart || !time,
                                                     crossfade, renderer, renderer->displayID});
    QPointer<WallpaperController> self(this);
    Scheduler& scheduler = foundation_.scheduler;
    // The item is built on the background queue and then posted back to the scheduler.
    foundation_.background.run([self, request, &scheduler] {
        auto item = makePlayerItem(request->asset, request->box, request->applyEffects, request->cap);
        scheduler.post([self, request, item] {
            // The result is dropped if turnOff or a newer load bumped the generation, if the
            // controller is no longer active, or if the renderer was replaced or removed for its
            // display.
            if (!self || request->generation != self->loadGeneration_ || !self->isActive_)
                return;
            const auto renderer = request->renderer.lock();
            const auto registered = self->renderers_.find(request->displayID);
            if (!renderer || registered == self->renderers_.end() || registered->second != renderer)
                return;
            logStep("player-started");
            // The renderer is configured again now that it is registered, so its mute and pause
            // state match the current settings.
            self->configure(*renderer);
            renderer->play(item, request->loop, request->time, request->fromStart, request->crossfade);
        });
    });
}

void WallpaperController::rebuildPlayersKeepingTime()
{
    // All players are rebuilt at the primary's current time with a 0.25 crossfade.
    if (isActive_)
        reloadPlayers(referenceTime(), false, 0.25);
}

void WallpaperController::recoverFailedPlayers()
{
    if (!isActive_)
        return;
    // Screens are synced first, so new displays get renderers. If any item has failed, every
    // player is reloaded, not only the failed one.
    syncRenderers(true);
    bool failed = false;
    for (const auto& [id, renderer] : renderers_) {
        if (!renderer->slot)
            continue;
        const auto item = renderer->slot->player->currentItem();
        if (item && item->status() == media::PlayerItemStatus::failed)
            failed = true;
    }
    if (failed)
        reloadPlayers(referenceTime(), false, 0.25);
}

void WallpaperController::screenParametersChanged()
{
    if (!isActive_)
        return;
    syncRenderers(true);
    applyPlaybackSettings();
    // The lock-screen still is updated only when the lock screen is set to match the wallpaper.
    if (matchLockScreen_)
        updateLockScreenStill();
}

void WallpaperController::rendererDidFail(const QString& message)
{
    // A failure reported while nothing is loaded is ignored.
    if (currentVideoURL_.isEmpty())
        return;
    // The name is wrapped in curly quotes, for example “Ocean” stopped playing: followed by the
    // message.
    const QString text = QChar(0x201C) + currentVideoName_ + QChar(0x201D) + QStringLiteral(" stopped playing: ") + message;
    handlePlaybackFailure(text, currentVideoURL_);
}

void WallpaperController::rendererDidPlayToEnd()
{
    // A looping video never reports finished. Otherwise the finished flag pauses every renderer
    // until resume or a seek clears it.
    if (loopPlayback_)
        return;
    setPauseReasons(pauseReasons_ | PauseReason::finished);
    applyPlaybackSettings();
}

void WallpaperController::desktopDrawnOverRenderer(const QString& program)
{
    // Reported once per controller: the flag is set on the first call and is never reset here.
    if (std::exchange(toldOfDesktopDrawnOver_, true))
        return;
    const QString name = program.isEmpty() ? QStringLiteral("Another program") : program;
    const QString text = name + QStringLiteral(" draws its own desktop over the wallpaper, so the live wallpaper "
                                               "can't be seen. Turn off its desktop (icons) to show it.");
    foundation_.log.write(QStringLiteral("Driftpane: ") + text);
    setLastError(text);
}

void WallpaperController::playlistTimerFired()
{
    // A paused wallpaper keeps its current item when the playlist timer fires.
    if (isActive_ && !pauseReasons_)
        nextItem();
}

void WallpaperController::scheduleTimerFired()
{
    evaluateSchedule();
}

void WallpaperController::setIdleDimmed(WallpaperRenderer& renderer, bool dimmed)
{
    renderer.idleDimmed = dimmed;
    Transaction transaction(renderer.animationClock());
    // Changes to the dim layer animate over 1.4 s.
    transaction.setAnimationDuration(1.4);
    renderer.dimLayer->setOpacity(static_cast<float>(renderer.dimOpacity()));
    transaction.commit();
}

void WallpaperController::idleTimerFired()
{
    // All renderers share one decision: dim once input has been idle longer than idleDimDelay_.
    // Only renderers whose state differs are animated.
    const bool dimmed = environment_.idleTime.secondsSinceLastInput() > idleDimDelay_;
    for (const auto& [id, renderer] : renderers_)
        if (renderer->idleDimmed != dimmed)
            setIdleDimmed(*renderer, dimmed);
}

void WallpaperController::clockTimerFired()
{
    for (const auto& [id, renderer] : renderers_)
        renderer->updateClock();
}

void WallpaperController::applyVideoGravityToRenderers()
{
    const media::VideoGravity gravity = videoGravityForRawFitMode(videoFitModeRaw_);
    for (const auto& [id, renderer] : renderers_)
        renderer->setGravity(gravity);
}

void WallpaperController::applyClockVisibilityToRenderers()
{
    for (const auto& [id, renderer] : renderers_) {
        renderer->showsClock = showOverlayClock_;
        renderer->clockContainer->setHidden(!showOverlayClock_);
        renderer->updateClock();
    }
}

} // namespace dp
