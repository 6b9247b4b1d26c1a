/*
 * Owns at most one looping preview player for a preset and controls when it exists. `start` makes
 * it from the gallery's video path and `stop` drops it. Hovering defers `start` by hoverDelay
 * through the gallery's scheduler, and leaving cancels that delay. Changing the gallery or the
 * filename stops the current preview first, so a player always belongs to the current pair. The
 * paused flag is kept even with no player and handed to each new one.
 */
#include "ui/gallery/PresetPreview.h"

#include "platform/foundation/Scheduler.h"

#include <QQmlEngine>

namespace dp {

PresetPreview::PresetPreview(QObject* parent) : QObject(parent) {}

PresetPreview::~PresetPreview()
{
    // A scheduled start is cancelled so it cannot run for a dying object, and the player is
    // stopped before the unique_ptr frees it.
    cancelPendingStart();
    if (player_)
        player_->stop();
}

void PresetPreview::setGallery(GalleryServices* gallery)
{
    if (gallery == gallery_)
        return;
    stop();
    gallery_ = gallery;
    emit galleryChanged();
}

void PresetPreview::setFilename(const QString& filename)
{
    if (filename == filename_)
        return;
    stop();
    filename_ = filename;
    emit filenameChanged();
}

void PresetPreview::start()
{
    if (player_ || !gallery_)
        return;
    const std::optional<QString> path = gallery_->videoPath(filename_);
    if (!path)
        return; // a missing video shows its poster
    player_ = gallery_->makePreview(*path);
    // The unique_ptr owns the player, so QML's collector must never delete it.
    QQmlEngine::setObjectOwnership(player_.get(), QQmlEngine::CppOwnership);
    // A preview started while the page can't be seen begins already held.
    player_->setPaused(paused_);
    emit playerChanged();
}

void PresetPreview::stop()
{
    cancelPendingStart();
    if (!player_)
        return;
    player_->stop();
    // Moved into a local so player() is already null when playerChanged fires, and the old player
    // is destroyed only after QML has had the signal.
    const std::unique_ptr<LoopingPreviewPlayer> stopped = std::move(player_);
    emit playerChanged();
}

void PresetPreview::setHovered(bool hovered)
{
    if (hovered == hovered_)
        return;
    hovered_ = hovered;
    emit hoveredChanged();
    if (hovered)
        schedulePreview();
    else
        stop();
}

void PresetPreview::schedulePreview()
{
    cancelPendingStart();
    // Nothing is scheduled for a preset without a video, so isStartPending stays false for it.
    if (player_ || !gallery_ || !gallery_->videoPath(filename_))
        return;
    QPointer<PresetPreview> self(this);
    // The QPointer covers a callback that runs after this object is gone. Starting again checks
    // hovered_ in case the pointer left without a cancel.
    pendingStart_ = gallery_->scheduler().scheduleAfter(hoverDelay, [self] {
        if (!self)
            return;
        self->pendingStart_.reset();
        if (self->hovered_)
            self->start();
    });
}

void PresetPreview::cancelPendingStart()
{
    if (pendingStart_)
        pendingStart_->cancel();
    pendingStart_.reset();
}

void PresetPreview::setPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    // With no player only the flag changes; start() applies it later.
    if (player_)
        player_->setPaused(paused);
    emit pausedChanged();
}

} // namespace dp
