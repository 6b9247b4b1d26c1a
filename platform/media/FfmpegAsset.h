#pragma once

#include "platform/foundation/Executor.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/Asset.h"

#include <mutex>
#include <optional>

namespace dp::media {

// A media file read with FFmpeg. The file is inspected once, on first need, on a worker; the async loads run on
// the executor and complete on the main thread through the scheduler.
class FfmpegAsset final : public Asset, public std::enable_shared_from_this<FfmpegAsset> {
public:
    FfmpegAsset(QString path, Scheduler& scheduler, Executor& executor);

    QString path() const override { return path_; }
    void loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done) override;
    void loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done) override;
    void loadTrackProperties(int trackIndex, std::function<void(Result<VideoTrackInfo>)> done) override;
    Result<std::vector<VideoTrackInfo>> videoTracks() override;
    std::shared_ptr<VideoComposition> makeVideoComposition(std::function<void(QImage&)> frameHandler) override;
    Result<QImage> copyImage(const ImageRequest& request) override;

private:
    struct Description {
        PlayableAndDuration playableAndDuration;
        std::vector<VideoTrackInfo> tracks;
    };
    const Result<Description>& description();
    // Runs `work` on the executor and hands its result to `done` on the main thread.
    template <typename T>
    void load(std::function<Result<T>(FfmpegAsset&)> work, std::function<void(Result<T>)> done);

    const QString path_;
    Scheduler& scheduler_;
    Executor& executor_;
    std::mutex mutex_;
    std::optional<Result<Description>> description_;
};

} // namespace dp::media
