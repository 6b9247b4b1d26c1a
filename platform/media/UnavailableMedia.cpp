/*
 * Implements the two factories of the media engine with objects that never produce media. Each
 * asset answers every load with the engine's reason. Each player only records the queue and
 * settings it is given. Asynchronous loads post their failure to the shared scheduler rather than
 * calling back inside the load call. Synchronous queries return the failure, or a null pointer, at
 * once. Assets hold the scheduler by reference, so it has to stay alive while any asset can still
 * be asked to load.
 */
#include "platform/media/UnavailableMedia.h"

#include <vector>

namespace dp::media {

namespace {

// An asset whose every load fails with the same reason; the asynchronous ones answer through the scheduler.
class UnavailableAsset final : public Asset {
public:
    UnavailableAsset(QString path, Scheduler& scheduler, QString reason)
        : path_(std::move(path)), scheduler_(scheduler), reason_(std::move(reason))
    {
    }

    QString path() const override { return path_; }
    void loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done) override
    {
        fail(std::move(done));
    }
    void loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done) override
    {
        fail(std::move(done));
    }
    // The track index is ignored, because every track fails alike.
    void loadTrackProperties(int, std::function<void(Result<VideoTrackInfo>)> done) override
    {
        fail(std::move(done));
    }
    Result<std::vector<VideoTrackInfo>> videoTracks() override
    {
        return Result<std::vector<VideoTrackInfo>>::failure(reason_);
    }
    // Callers get a null composition and must cope with it.
    std::shared_ptr<VideoComposition> makeVideoComposition(std::function<void(QImage&)>) override { return nullptr; }
    Result<QImage> copyImage(const ImageRequest&) override { return Result<QImage>::failure(reason_); }

private:
    template <typename T>
    void fail(std::function<void(Result<T>)> done)
    {
        // The reason is copied into the posted callback, so the callback never touches the asset,
        // which may already be gone when the scheduler runs it.
        scheduler_.post([done = std::move(done), reason = reason_] { done(Result<T>::failure(reason)); });
    }

    const QString path_;
    Scheduler& scheduler_;
    const QString reason_;
};

// A player that keeps what it is told and never has a frame to show.
class PictureLessPlayer final : public QueuePlayer {
public:
    // Items are only appended and never taken off, so the front stays the first item inserted
    // until removeAllItems.
    void insert(std::shared_ptr<PlayerItem> item) override { queue_.push_back(std::move(item)); }
    void removeAllItems() override
    {
        queue_.clear();
        looping_.reset();
    }
    // When the queue is empty, the looping item is reported, which is null unless one was set.
    std::shared_ptr<PlayerItem> currentItem() const override { return queue_.empty() ? looping_ : queue_.front(); }
    void setActionAtItemEnd(ActionAtItemEnd action) override { actionAtEnd_ = action; }
    ActionAtItemEnd actionAtItemEnd() const override { return actionAtEnd_; }
    void setLoopingItem(std::shared_ptr<PlayerItem> item) override { looping_ = std::move(item); }

    float rate() const override { return rate_; }
    void setRate(float rate) override { rate_ = rate; }
    // The tolerances are ignored. Because the rate never moves the time, currentTime stays exactly
    // where it was last sought.
    void seek(MediaTime time, MediaTime, MediaTime) override { currentTime_ = time; }
    MediaTime currentTime() const override { return currentTime_; }
    void setVolume(float volume) override { volume_ = volume; }
    float volume() const override { return volume_; }
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }

    // There is no output to size, so the request is dropped and currentFrame stays null.
    void setVideoOutput(QSize, VideoGravity) override {}
    std::shared_ptr<const VideoFrame> currentFrame() const override { return nullptr; }
    bool isReadyForDisplay() const override { return false; }

private:
    std::vector<std::shared_ptr<PlayerItem>> queue_;
    std::shared_ptr<PlayerItem> looping_;
    ActionAtItemEnd actionAtEnd_ = ActionAtItemEnd::advance;
    float rate_ = 0;
    float volume_ = 1;
    bool muted_ = false;
    MediaTime currentTime_ = MediaTime::zero();
};

} // namespace

std::shared_ptr<Asset> UnavailableMediaEngine::makeAsset(const QString& path)
{
    // Each asset gets its own copy of the path and reason and shares the engine's scheduler.
    return std::make_shared<UnavailableAsset>(path, scheduler_, reason_);
}

std::shared_ptr<QueuePlayer> UnavailableMediaEngine::makePlayer()
{
    return std::make_shared<PictureLessPlayer>();
}

} // namespace dp::media
