#pragma once

#include "platform/foundation/Executor.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/Asset.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace dp::media {

namespace ffmpeg {
class MediaInput;
}
struct PlaybackSession;

// A media file read with FFmpeg. The file is inspected once, on first need, on a worker; the async loads run on
// the executor and complete on the main thread through the scheduler. Asked to prepare to play, it goes on from
// the inspection to the first picture, for its first player to take.
class FfmpegAsset final : public Asset, public std::enable_shared_from_this<FfmpegAsset> {
public:
    FfmpegAsset(QString path, Scheduler& scheduler, Executor& executor);
    ~FfmpegAsset() override;

    QString path() const override { return path_; }
    void loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done) override;
    void loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done) override;
    void loadTrackProperties(int trackIndex, std::function<void(Result<VideoTrackInfo>)> done) override;
    Result<std::vector<VideoTrackInfo>> videoTracks() override;
    std::shared_ptr<VideoComposition> makeVideoComposition(std::function<void(QImage&)> frameHandler) override;
    Result<QImage> copyImage(const ImageRequest& request) override;
    void prepareToPlay(QSize outputSize, VideoGravity gravity) override;

    // For the first player of the asset, on its worker: the session prepareToPlay made, waited for while it is
    // being made. Null when none was asked for, when it could not be made or when a player took it already.
    std::unique_ptr<PlaybackSession> takePreparedSession();
    // A session prepared ahead waits for its player, or is being made.
    bool awaitsPlayer();

private:
    struct Description {
        PlayableAndDuration playableAndDuration;
        std::vector<VideoTrackInfo> tracks;
    };
    const Result<Description>& description();
    void prepareSession();
    // Runs `work` on the executor and hands its result to `done` on the main thread.
    template <typename T>
    void load(std::function<Result<T>(FfmpegAsset&)> work, std::function<void(Result<T>)> done);

    const QString path_;
    Scheduler& scheduler_;
    Executor& executor_;
    std::mutex mutex_;
    std::optional<Result<Description>> description_;

    enum class Preparation { none, wanted, underWay, done, taken };
    Preparation preparation_ = Preparation::none;
    QSize preparedSize_;
    VideoGravity preparedGravity_ = VideoGravity::resizeAspectFill;
    std::unique_ptr<ffmpeg::MediaInput> inspectedInput_; // the input the inspection opened, kept for the preparation
    std::unique_ptr<PlaybackSession> prepared_;
    std::condition_variable preparationChanged_;
};

} // namespace dp::media
