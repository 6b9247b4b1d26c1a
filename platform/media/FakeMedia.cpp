/*
 * Stands in for the media engine in tests. FakeAsset answers its loads from public fields and
 * holds back each completion: it posts the completion to the scheduler, or stores it until
 * completePending() runs it. FakeQueuePlayer records rates, seeks and output settings. The test
 * drives the player's side through becomeReady, failCurrentItem and playToEnd, which call the
 * installed handlers. FakeMediaEngine applies the setup registered for a path to each new asset.
 * It keeps the assets alive but holds players only weakly.
 */
#include "platform/media/FakeMedia.h"

#include "platform/media/PlayerItem.h"

#include <algorithm>

namespace dp::media {

// --- FakeAsset

FakeAsset::FakeAsset(QString path, Scheduler* scheduler) : path_(std::move(path)), scheduler_(scheduler) {}

void FakeAsset::finish(std::function<void()> completion)
{
    if (scheduler_)
        scheduler_->post(std::move(completion));
    else
        pending_.push_back(std::move(completion));
}

void FakeAsset::loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done)
{
    // The result is copied into the completion when the load is made, so later changes to the
    // field don't affect a pending answer.
    finish([done = std::move(done), result = playableAndDuration] { done(result); });
}

void FakeAsset::loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done)
{
    finish([done = std::move(done), result = tracks] { done(result); });
}

void FakeAsset::loadTrackProperties(int trackIndex, std::function<void(Result<VideoTrackInfo>)> done)
{
    // A trackPropertiesOverride takes precedence. Otherwise a failed `tracks` or an out-of-range
    // index, such as -1 or 1 with the default single track, answers "no such track".
    Result<VideoTrackInfo> result = Result<VideoTrackInfo>::failure(QStringLiteral("no such track"));
    if (trackPropertiesOverride)
        result = *trackPropertiesOverride;
    else if (tracks.ok() && trackIndex >= 0 && trackIndex < static_cast<int>(tracks.value().size()))
        result = tracks.value()[static_cast<std::size_t>(trackIndex)];
    finish([done = std::move(done), result] { done(result); });
}

std::shared_ptr<VideoComposition> FakeAsset::makeVideoComposition(std::function<void(QImage&)> frameHandler)
{
    // Null on a forced failure, a failed `tracks`, or an empty track list.
    if (compositionFails || !tracks.ok() || tracks.value().empty())
        return nullptr;
    return std::make_shared<VideoComposition>(std::move(frameHandler));
}

Result<QImage> FakeAsset::copyImage(const ImageRequest& request)
{
    // Every request is recorded, even when the image is a failure.
    imageRequests.push_back(request);
    return image;
}

int FakeAsset::completePending()
{
    int count = 0;
    // Completions may make new loads, which append to pending_. The batch is moved out first so
    // those new loads land in a fresh list, and the loop runs until none remain.
    while (!pending_.empty()) {
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& completion : batch) {
            completion();
            ++count;
        }
    }
    return count;
}

// --- FakeQueuePlayer

void FakeQueuePlayer::insert(std::shared_ptr<PlayerItem> item)
{
    queue_.push_back(std::move(item));
}

void FakeQueuePlayer::removeAllItems()
{
    queue_.clear();
    looping_.reset();
    ready_ = false;
    frame_.reset();
}

std::shared_ptr<PlayerItem> FakeQueuePlayer::currentItem() const
{
    // The queue's front is the current item; the looping item counts only once the queue is empty.
    if (!queue_.empty())
        return queue_.front();
    return looping_;
}

void FakeQueuePlayer::setLoopingItem(std::shared_ptr<PlayerItem> item)
{
    looping_ = std::move(item);
}

void FakeQueuePlayer::setRate(float rate)
{
    rate_ = rate;
    rateHistory.push_back(rate);
}

void FakeQueuePlayer::seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter)
{
    seeks.push_back({time, toleranceBefore, toleranceAfter});
    // The time jumps at once, whatever the tolerances.
    currentTime_ = time;
}

void FakeQueuePlayer::setVideoOutput(QSize pixelSize, VideoGravity newGravity)
{
    outputSize = pixelSize;
    gravity = newGravity;
}

void FakeQueuePlayer::becomeReady(QColor colour)
{
    // Falls back to 16×9 until a valid, non-empty output size has been set.
    const QSize size = outputSize.isValid() && !outputSize.isEmpty() ? outputSize : QSize(16, 9);
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    frame_ = std::make_shared<VideoFrame>(VideoFrame{image, QRect(QPoint(0, 0), size), currentTime_});
    if (auto item = currentItem())
        item->setStatus(PlayerItemStatus::readyToPlay);
    // The ready handler runs only on the first change to ready, which removeAllItems() clears
    // again. The frame handler runs on every call.
    const bool changed = !ready_;
    ready_ = true;
    if (changed && readyHandler_)
        readyHandler_();
    if (frameHandler_)
        frameHandler_();
}

void FakeQueuePlayer::failCurrentItem(std::optional<QString> message)
{
    if (auto item = currentItem())
        item->setStatus(PlayerItemStatus::failed, std::move(message));
    if (statusHandler_)
        statusHandler_();
}

void FakeQueuePlayer::playToEnd()
{
    auto item = currentItem();
    if (!item)
        return;
    // A looping item that plays alone restarts at zero and reports no end.
    if (looping_ && item == looping_ && queue_.empty()) {
        currentTime_ = MediaTime::zero();
        return;
    }
    if (endHandler_)
        endHandler_(item);
    switch (actionAtEnd_) {
    case ActionAtItemEnd::advance:
        // The advance action removes the current item from the queue. Pause goes through setRate,
        // so the 0 also lands in rateHistory.
        if (!queue_.empty())
            queue_.erase(queue_.begin());
        break;
    case ActionAtItemEnd::pause:
        setRate(0);
        break;
    case ActionAtItemEnd::none:
        break;
    }
}

// --- FakeMediaEngine

std::shared_ptr<Asset> FakeMediaEngine::makeAsset(const QString& path)
{
    auto asset = std::make_shared<FakeAsset>(path, scheduler_);
    // The registered setup runs before the asset is stored or handed out.
    if (auto setup = assetSetup.find(path); setup != assetSetup.end())
        setup->second(*asset);
    assets.push_back(asset);
    return asset;
}

std::shared_ptr<QueuePlayer> FakeMediaEngine::makePlayer()
{
    auto player = std::make_shared<FakeQueuePlayer>();
    players.push_back(player);
    return player;
}

std::vector<std::shared_ptr<FakeQueuePlayer>> FakeMediaEngine::livePlayers() const
{
    std::vector<std::shared_ptr<FakeQueuePlayer>> alive;
    // Players that have been destroyed are skipped.
    for (const auto& weak : players)
        if (auto player = weak.lock())
            alive.push_back(player);
    return alive;
}

int FakeMediaEngine::completePendingLoads()
{
    int count = 0;
    for (const auto& asset : assets)
        count += asset->completePending();
    return count;
}

} // namespace dp::media
