/*
 * Describes one media file on first need and, when asked, prepares its first playback session
 * before any player exists. description() opens the file under the mutex and caches either the
 * description or the failure, so the async loads and videoTracks() all share one inspection. Each
 * async load runs its work on the executor and posts the result to the scheduler, holding a shared
 * pointer so the asset outlives the work. prepareToPlay moves the state from none to wanted and
 * starts prepareSession, which reuses the input the inspection opened; takePreparedSession waits
 * while the session is being made and hands it over once.
 */
#include "platform/media/FfmpegAsset.h"

#include "platform/media/FrameGrabber.h"
#include "platform/media/MediaInput.h"
#include "platform/media/PlaybackSession.h"
#include "platform/media/PlayerItem.h"
#include "platform/foundation/StepLog.h"

namespace dp::media {

FfmpegAsset::FfmpegAsset(QString path, Scheduler& scheduler, Executor& executor)
    : path_(std::move(path)), scheduler_(scheduler), executor_(executor)
{
}

FfmpegAsset::~FfmpegAsset() = default;

// Holding the mutex across the open makes concurrent callers wait for the first inspection instead
// of opening the file again. A cached failure is never retried, and the returned reference stays
// valid because description_ is only assigned while empty.
const Result<FfmpegAsset::Description>& FfmpegAsset::description()
{
    std::lock_guard lock(mutex_);
    if (!description_) {
        auto input = ffmpeg::MediaInput::open(path_);
        if (!input) {
            description_ = Result<Description>::failure(input.error());
        } else {
            Description description;
            description.playableAndDuration = {input.value()->isPlayable(), input.value()->duration()};
            description.tracks = input.value()->videoTracks();
            description_ = std::move(description);
            // The opened input is kept only while a preparation is wanted but not yet begun, so
            // prepareSession can take it; otherwise it is dropped with input.
            if (preparation_ == Preparation::wanted)
                inspectedInput_ = std::move(input.value());
        }
    }
    return *description_;
}

template <typename T>
void FfmpegAsset::load(std::function<Result<T>(FfmpegAsset&)> work, std::function<void(Result<T>)> done)
{
    // shared_from_this needs the asset to be owned by a shared_ptr, as
    // FfmpegMediaEngine::makeAsset makes it.
    executor_.run([self = shared_from_this(), work = std::move(work), done = std::move(done)]() mutable {
        Result<T> result = work(*self);
        self->scheduler_.post([done = std::move(done), result = std::move(result)] { done(result); });
    });
}

void FfmpegAsset::loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done)
{
    load<PlayableAndDuration>(
        [](FfmpegAsset& asset) -> Result<PlayableAndDuration> {
            const auto& description = asset.description();
            if (!description)
                return Result<PlayableAndDuration>::failure(description.error());
            return description->playableAndDuration;
        },
        std::move(done));
}

void FfmpegAsset::loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done)
{
    load<std::vector<VideoTrackInfo>>([](FfmpegAsset& asset) { return asset.videoTracks(); }, std::move(done));
}

void FfmpegAsset::loadTrackProperties(int trackIndex, std::function<void(Result<VideoTrackInfo>)> done)
{
    load<VideoTrackInfo>(
        [trackIndex](FfmpegAsset& asset) -> Result<VideoTrackInfo> {
            auto tracks = asset.videoTracks();
            if (!tracks)
                return Result<VideoTrackInfo>::failure(tracks.error());
            // Example: with two tracks, index 2 or -1 fails with this message and index 1 returns
            // the second track.
            if (trackIndex < 0 || trackIndex >= static_cast<int>(tracks->size()))
                return Result<VideoTrackInfo>::failure(QStringLiteral("There is no such video track."));
            return tracks.value()[static_cast<std::size_t>(trackIndex)];
        },
        std::move(done));
}

Result<std::vector<VideoTrackInfo>> FfmpegAsset::videoTracks()
{
    const auto& description = this->description();
    if (!description)
        return Result<std::vector<VideoTrackInfo>>::failure(description.error());
    return description->tracks;
}

std::shared_ptr<VideoComposition> FfmpegAsset::makeVideoComposition(std::function<void(QImage&)> frameHandler)
{
    auto tracks = videoTracks();
    if (!tracks || tracks->empty())
        return nullptr;
    return std::make_shared<VideoComposition>(std::move(frameHandler));
}

Result<QImage> FfmpegAsset::copyImage(const ImageRequest& request)
{
    return grabFrame(path_, request);
}

// Only the first call has any effect; later calls, even with another size or gravity, return
// without changing what was stored.
void FfmpegAsset::prepareToPlay(QSize outputSize, VideoGravity gravity)
{
    {
        std::lock_guard lock(mutex_);
        if (preparation_ != Preparation::none)
            return;
        preparation_ = Preparation::wanted;
        preparedSize_ = outputSize;
        preparedGravity_ = gravity;
    }
    executor_.run([self = shared_from_this()] { self->prepareSession(); });
}

void FfmpegAsset::prepareSession()
{
    const bool described = description().ok(); // the file is opened once, for the inspection and for this
    std::unique_ptr<ffmpeg::MediaInput> input;
    QSize size;
    VideoGravity gravity;
    {
        std::lock_guard lock(mutex_);
        // The state is checked again after description(), because takePreparedSession may have
        // marked it taken in the meantime.
        if (preparation_ != Preparation::wanted)
            return;
        // A failed inspection goes straight to done with no session, so takePreparedSession
        // returns null.
        preparation_ = described ? Preparation::underWay : Preparation::done;
        input = std::move(inspectedInput_);
        size = preparedSize_;
        gravity = preparedGravity_;
    }
    if (!described) {
        preparationChanged_.notify_all();
        return;
    }
    // With no kept input, because the inspection ran before a preparation was wanted, the file is
    // opened now; if that open fails, the session stays null.
    if (!input)
        if (auto opened = ffmpeg::MediaInput::open(path_))
            input = std::move(opened.value());
    auto session = input ? PlaybackSession::prepareAhead(std::move(input), size, gravity) : nullptr;
    logStep("first-picture-prepared");
    {
        std::lock_guard lock(mutex_);
        prepared_ = std::move(session);
        preparation_ = Preparation::done;
    }
    preparationChanged_.notify_all();
}

std::unique_ptr<PlaybackSession> FfmpegAsset::takePreparedSession()
{
    std::unique_lock lock(mutex_);
    // This blocks only while prepareSession is making the session, and returns at once in every
    // other state. Marking the state taken makes a later prepareSession return early and
    // awaitsPlayer return false.
    preparationChanged_.wait(lock, [this] { return preparation_ != Preparation::underWay; });
    preparation_ = Preparation::taken;
    inspectedInput_.reset();
    return std::move(prepared_);
}

bool FfmpegAsset::awaitsPlayer()
{
    std::lock_guard lock(mutex_);
    return preparation_ == Preparation::wanted || preparation_ == Preparation::underWay
           || preparation_ == Preparation::done;
}

} // namespace dp::media
