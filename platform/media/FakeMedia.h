#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/media/Asset.h"
#include "platform/media/QueuePlayer.h"

#include <QStringList>
#include <map>
#include <vector>

namespace dp::media {

// An asset for tests. Its loads answer with the configured results; they complete when the test calls
// completePending(), or through the scheduler's posts when one is given.
class FakeAsset final : public Asset {
public:
    explicit FakeAsset(QString path, Scheduler* scheduler = nullptr);

    // What the loads answer. By default: playable, 20 s, one 1920×1080 track at 30 fps.
    Result<PlayableAndDuration> playableAndDuration = PlayableAndDuration{true, MediaTime::fromSeconds(20, 600)};
    Result<std::vector<VideoTrackInfo>> tracks = std::vector<VideoTrackInfo>{{QSizeF(1920, 1080), QTransform(), 30}};
    std::optional<Result<VideoTrackInfo>> trackPropertiesOverride; // default: the track from `tracks`
    bool compositionFails = false;
    Result<QImage> image = Result<QImage>::failure(QStringLiteral("no image"));

    QString path() const override { return path_; }
    void loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done) override;
    void loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done) override;
    void loadTrackProperties(int trackIndex, std::function<void(Result<VideoTrackInfo>)> done) override;
    Result<std::vector<VideoTrackInfo>> videoTracks() override { return tracks; }
    std::shared_ptr<VideoComposition> makeVideoComposition(std::function<void(QImage&)> frameHandler) override;
    Result<QImage> copyImage(const ImageRequest& request) override;

    // Runs the completions of the loads made so far (and of those they make); gives how many ran.
    int completePending();
    int pendingCount() const { return static_cast<int>(pending_.size()); }
    std::vector<ImageRequest> imageRequests;

private:
    void finish(std::function<void()> completion);

    QString path_;
    Scheduler* scheduler_;
    std::vector<std::function<void()>> pending_;
};

// A player for tests: it records what it is told, and the test plays the media's part (ready, failure, end).
class FakeQueuePlayer final : public QueuePlayer {
public:
    struct Seek {
        MediaTime time;
        MediaTime toleranceBefore;
        MediaTime toleranceAfter;
    };

    void insert(std::shared_ptr<PlayerItem> item) override;
    void removeAllItems() override;
    std::shared_ptr<PlayerItem> currentItem() const override;
    void setActionAtItemEnd(ActionAtItemEnd action) override { actionAtEnd_ = action; }
    ActionAtItemEnd actionAtItemEnd() const override { return actionAtEnd_; }
    void setLoopingItem(std::shared_ptr<PlayerItem> item) override;
    std::shared_ptr<PlayerItem> loopingItem() const { return looping_; }

    float rate() const override { return rate_; }
    void setRate(float rate) override;
    void seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter) override;
    MediaTime currentTime() const override { return currentTime_; }
    void setVolume(float volume) override { volume_ = volume; }
    float volume() const override { return volume_; }
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }

    void setVideoOutput(QSize pixelSize, VideoGravity gravity) override;
    std::shared_ptr<const VideoFrame> currentFrame() const override { return frame_; }
    bool isReadyForDisplay() const override { return ready_; }

    // --- the test's side
    // A first frame exists: ready for display (a solid picture of `colour` at the output size).
    void becomeReady(QColor colour = Qt::black);
    // The current item fails; without a message the item has no error text.
    void failCurrentItem(std::optional<QString> message = std::nullopt);
    // The current item reaches its end: a looping item starts again, otherwise the end is reported and the
    // action at item end is taken.
    void playToEnd();
    void setCurrentTime(MediaTime time) { currentTime_ = time; }

    std::vector<float> rateHistory;
    std::vector<Seek> seeks;
    QSize outputSize;
    VideoGravity gravity = VideoGravity::resizeAspectFill;
    bool hasStatusHandler() const { return static_cast<bool>(statusHandler_); }
    bool hasReadyHandler() const { return static_cast<bool>(readyHandler_); }
    bool hasEndHandler() const { return static_cast<bool>(endHandler_); }

private:
    std::vector<std::shared_ptr<PlayerItem>> queue_;
    std::shared_ptr<PlayerItem> looping_;
    ActionAtItemEnd actionAtEnd_ = ActionAtItemEnd::advance;
    float rate_ = 0;
    float volume_ = 1;
    bool muted_ = false;
    bool ready_ = false;
    MediaTime currentTime_ = MediaTime::zero();
    std::shared_ptr<const VideoFrame> frame_;
};

// Makes fake assets and players and keeps them for inspection. Paths listed in `assetSetup` get their asset
// configured by it before use.
class FakeMediaEngine final : public MediaEngine {
public:
    explicit FakeMediaEngine(Scheduler* scheduler = nullptr) : scheduler_(scheduler) {}

    std::map<QString, std::function<void(FakeAsset&)>> assetSetup;
    std::vector<std::shared_ptr<FakeAsset>> assets;
    std::vector<std::weak_ptr<FakeQueuePlayer>> players;

    std::shared_ptr<Asset> makeAsset(const QString& path) override;
    std::shared_ptr<QueuePlayer> makePlayer() override;

    // The players that still exist, in creation order.
    std::vector<std::shared_ptr<FakeQueuePlayer>> livePlayers() const;
    int completePendingLoads();

private:
    Scheduler* scheduler_;
};

} // namespace dp::media
