/*
 * Runs one renderer's player generations. play builds a fresh player and a transparent player
 * layer, makes them the current slot and moves the previous slot into retiring. observe then hooks
 * end, readiness and failure callbacks that reach the renderer only through weak pointers, with
 * readiness and failure posted to the scheduler. When the new layer is ready, reveal fades it in
 * over the crossfade, or on the first reveal the whole stage. It tears the retired generations
 * down when that transaction completes. updatePlayback runs or pauses the current player from the
 * renderer's flags.
 */
#include "engine/WallpaperRenderer.h"
#include "platform/foundation/StepLog.h"

namespace dp {

void WallpaperRenderer::Slot::teardown()
{
    // std::exchange returns the old flag, so every call after the first returns here.
    if (std::exchange(tornDown, true))
        return;
    readyObservation.reset();
    statusObservation.reset();
    // Observations go first, so the pause and emptying below reach no handler of this generation.
    endObserver.reset();
    if (looper) {
        looper->disableLooping();
        looper.reset();
    }
    player->pause();
    player->removeAllItems();
    layer->setPlayer(nullptr);
    layer->removeFromSuperlayer();
}

void WallpaperRenderer::play(std::shared_ptr<media::PlayerItem> item, bool loop, media::MediaTime resumeTime,
                             bool fromStart, double crossfade)
{
    // A closed renderer or a null item starts nothing.
    if (closed || !item)
        return;
    auto player = media_.makePlayer();
    // With loop the player advances at item end, as the looper needs; otherwise it pauses.
    player->setActionAtItemEnd(loop ? media::ActionAtItemEnd::advance : media::ActionAtItemEnd::pause);
    player->setVolume(volume);
    player->setMuted(isMuted);

    auto layer = PlayerLayer::make(clock_);
    {
        Transaction transaction(clock_);
        transaction.setDisableActions(true);
        layer->setContentsScale(window->backingScale());
        layer->setVideoGravity(gravity);
        // Transparent until reveal fades it in.
        layer->setOpacity(0);
        // Sized before the player gets its item, so that its first picture is made for the layer at once.
        layer->setFrame(videoContainer->bounds());
    }
    layer->setPlayer(player);

    auto newSlot = std::make_shared<Slot>(player, layer);
    if (loop) {
        newSlot->looper = std::make_unique<media::PlayerLooper>(player, item);
    } else {
        player->insert(item);
    }

    {
        Transaction transaction(clock_);
        transaction.setDisableActions(true);
        layer->setFrame(videoContainer->bounds());
        videoContainer->addSublayer(layer);
    }

    // The previous generation stays in the container, under the new layer, until the reveal's
    // transaction completes.
    if (slot)
        retiring.push_back(slot);
    slot = newSlot;

    // Seeks only when resuming past 0.05 s, with zero tolerance either way; a resume time of 0.03
    // starts at the beginning.
    if (!fromStart && resumeTime.isNumeric() && resumeTime.seconds() > 0.05)
        player->seek(resumeTime, media::MediaTime::zero(), media::MediaTime::zero());

    observe(newSlot, item, loop, crossfade);
    updatePlayback();
}

void WallpaperRenderer::observe(const std::shared_ptr<Slot>& newSlot, const std::shared_ptr<media::PlayerItem>& item,
                                bool loop, double crossfade)
{
    // Weak references keep the handlers stored in the player and the layer from holding the
    // renderer or the slot alive.
    const std::weak_ptr<WallpaperRenderer> weakRenderer = weak_from_this();
    const std::weak_ptr<Slot> weakSlot = newSlot;
    Scheduler* scheduler = &scheduler_;
    const std::shared_ptr<media::QueuePlayer> player = newSlot->player;

    if (!loop) {
        player->setDidPlayToEndHandler([weakRenderer, weakItem = std::weak_ptr<media::PlayerItem>(item)](
                                           const std::shared_ptr<media::PlayerItem>& ended) {
            auto self = weakRenderer.lock();
            // Reacts only to this generation's own item.
            if (!self || ended != weakItem.lock())
                return;
            if (self->onPlayedToEnd)
                self->onPlayedToEnd();
        });
        // Destroying the token clears the end handler.
        newSlot->endObserver = std::make_unique<ObserverToken>([player] { player->setDidPlayToEndHandler({}); });
    }

    // Readiness and status are handed to the main queue, and dropped there when their generation is stale.
    const std::weak_ptr<PlayerLayer> weakLayer = newSlot->layer;
    newSlot->readyObservation = newSlot->layer->observeReadyForDisplay(
        [weakRenderer, weakSlot, weakLayer, scheduler, crossfade] {
            const auto layer = weakLayer.lock();
            if (!layer || !layer->isReadyForDisplay())
                return;
            // reveal runs on the scheduler's queue; a slot already gone is dropped here, and a
            // superseded one is dropped by reveal's checks.
            scheduler->post([weakRenderer, weakSlot, crossfade] {
                auto self = weakRenderer.lock();
                auto ready = weakSlot.lock();
                if (self && ready)
                    self->reveal(ready, crossfade);
            });
        },
        true);

    const std::weak_ptr<media::QueuePlayer> weakPlayer = player;
    player->setStatusHandler([weakRenderer, weakSlot, weakPlayer, scheduler] {
        const auto observed = weakPlayer.lock();
        const auto current = observed ? observed->currentItem() : nullptr;
        if (!current || current->status() != media::PlayerItemStatus::failed)
            return;
        // Falls back to the fixed message when the item gives none.
        const QString message = current->errorMessage().value_or(QString::fromUtf8(decodeFailureMessage));
        scheduler->post([weakRenderer, weakSlot, message] {
            auto self = weakRenderer.lock();
            auto failed = weakSlot.lock();
            // Only the current generation's failure is reported; retiring generations fail
            // silently.
            if (!self || !failed || failed != self->slot)
                return;
            if (self->onFailure)
                self->onFailure(message);
        });
    });
    newSlot->statusObservation = std::make_unique<ObserverToken>([player] { player->setStatusHandler({}); });
}

void WallpaperRenderer::reveal(const std::shared_ptr<Slot>& revealed, double crossfade)
{
    // Each slot is revealed at most once, and only while it is current and the renderer is open.
    if (closed || revealed != slot || revealed->revealed)
        return;
    revealed->revealed = true;
    updatePlayback();

    // The generations retiring now are taken, so ones retired later are left for their own reveal.
    auto taken = std::exchange(retiring, {});
    Transaction transaction(clock_);
    transaction.setAnimationDuration(crossfade);
    transaction.setTimingFunction(TimingFunction::easeInEaseOut);
    transaction.setCompletion([taken] {
        for (const auto& old : taken)
            old->teardown();
    });
    const bool first = !stageShown;
    // After the first reveal only the new layer fades in, over the old one. The first time, the
    // layer is at full opacity at once and the stage fades in from 0.
    if (stageShown) {
        fadeOpacity(*revealed->layer, 1.0f, crossfade);
    } else {
        logStep("first-reveal");
        stageShown = true;
        transaction.setDisableActions(true);
        revealed->layer->setOpacity(1);
        transaction.setDisableActions(false);
        fadeOpacity(*stage, static_cast<float>(look.stageOpacity()), crossfade);
    }
    transaction.commit();
    // Fires after the commit, and only on the first reveal.
    if (first && onFirstPicture)
        onFirstPicture();
}

void WallpaperRenderer::updatePlayback()
{
    if (!slot)
        return;
    // Nothing of a wallpaper that another program's desktop hides can be seen: it pauses whatever
    // pauseWhenHidden says.
    const bool allowed = wantsPlayback && !desktopDrawnOver && (isVisible || !pauseWhenHidden);
    if (allowed) {
        if (slot->player->rate() != rate)
            slot->player->setRate(rate);
        return;
    }
    if (slot->player->rate() != 0)
        slot->player->pause();
    // Retiring players are paused only here; while playback is allowed they are left as they are.
    for (const auto& old : retiring)
        old->player->pause();
}

} // namespace dp
