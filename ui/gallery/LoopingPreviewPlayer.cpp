/*
 * Drives one muted queue player for a gallery preview. The constructor sets it playing at rate 1
 * with no item. setVideoOutput picks the file for the view's pixel size and hands it to decode,
 * which puts a new looper over a fresh item. stop empties the player once, and stopped_ then
 * blocks any later pause or output change.
 */
#include "ui/gallery/LoopingPreviewPlayer.h"

#include "platform/media/PlayerItem.h"

namespace dp {

LoopingPreviewPlayer::LoopingPreviewPlayer(media::MediaEngine& engine, QString path, QObject* parent)
    : QObject(parent), engine_(engine), path_(std::move(path)), renditions_(previewRenditionsOf(path_)),
      player_(engine.makePlayer())
{
    // Muted before there is an item, so that no sound stream is ever opened. (The program's players never keep
    // the display awake nor play on another screen.)
    player_->setMuted(true);
    // The handler captures this; the destructor clears it so no frame callback reaches a destroyed
    // preview.
    player_->setFrameHandler([this] { emit frameChanged(); });
    player_->setRate(1);
}

LoopingPreviewPlayer::~LoopingPreviewPlayer()
{
    player_->setFrameHandler({});
    looper_.reset();
}

void LoopingPreviewPlayer::stop()
{
    if (looper_)
        looper_->disableLooping();
    looper_.reset();
    player_->pause();
    player_->removeAllItems();
    // frameChanged is emitted only on the first stop, so views fetch the now-null frame once.
    if (!stopped_) {
        stopped_ = true;
        emit frameChanged();
    }
}

void LoopingPreviewPlayer::setPaused(bool paused)
{
    if (stopped_ || paused == paused_)
        return;
    paused_ = paused;
    player_->setRate(paused ? 0 : 1);
}

void LoopingPreviewPlayer::setVideoOutput(QSize pixelSize, media::VideoGravity gravity)
{
    if (stopped_ || pixelSize.isEmpty())
        return;
    player_->setVideoOutput(pixelSize, gravity);
    const QString source = previewSourceFor(path_, renditions_, pixelSize);
    if (source != decodedPath_)
        decode(source);
}

void LoopingPreviewPlayer::decode(const QString& path)
{
    // switching is false on the first decode (decodedPath_ still empty), so the first file starts
    // from its beginning. A later switch reads the position before the old looper goes, and seeks
    // back to it with zero tolerances.
    const bool switching = !decodedPath_.isEmpty();
    const media::MediaTime position = player_->currentTime();
    decodedPath_ = path;
    looper_.reset();
    looper_ = std::make_unique<media::PlayerLooper>(
        player_, std::make_shared<media::PlayerItem>(engine_.makeAsset(path)));
    if (switching)
        player_->seek(position, media::MediaTime::zero(), media::MediaTime::zero());
}

std::shared_ptr<const media::VideoFrame> LoopingPreviewPlayer::currentFrame() const
{
    return player_->currentFrame();
}

} // namespace dp
