#pragma once

#include "platform/media/MediaResult.h"
#include "platform/media/MediaTime.h"
#include "platform/media/VideoFrame.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

namespace dp::media {

class VideoComposition;

struct PlayableAndDuration {
    bool isPlayable = false;
    MediaTime duration; // numeric, or indefinite
};

struct VideoTrackInfo {
    QSizeF naturalSize;           // coded picture size before the transform
    QTransform preferredTransform; // rotation from the display matrix / rotate tag
    double nominalFrameRate = 0;
};

// A still picture of a video: the frame at `time`, any frame within the tolerances allowed.
struct ImageRequest {
    MediaTime time = MediaTime::zero();
    double toleranceBefore = 0;
    double toleranceAfter = 0;
    QSize maximumSize;           // scaled down to fit, keeping the aspect ratio; never scaled up; empty = none
    bool appliesPreferredTransform = true;
};

// A media file, opened lazily. The async loads complete on the main thread; the blocking calls are thread-safe
// and meant for worker threads. Every failure is reported as a failure result, never thrown or crashed on.
class Asset {
public:
    virtual ~Asset() = default;

    virtual QString path() const = 0;

    virtual void loadPlayableAndDuration(std::function<void(Result<PlayableAndDuration>)> done) = 0;
    // The video tracks, in file order (empty for an audio-only file).
    virtual void loadVideoTracks(std::function<void(Result<std::vector<VideoTrackInfo>>)> done) = 0;
    // Natural size, preferred transform and nominal frame rate of one video track.
    virtual void loadTrackProperties(int trackIndex, std::function<void(Result<VideoTrackInfo>)> done) = 0;

    // Blocking forms, for worker threads.
    virtual Result<std::vector<VideoTrackInfo>> videoTracks() = 0;
    // A composition for this asset: with a frame handler, every frame is filtered through it; without one, the
    // asset's own properties. Null when the asset can't have one (no video track).
    virtual std::shared_ptr<VideoComposition> makeVideoComposition(
        std::function<void(QImage&)> frameHandler) = 0;
    virtual Result<QImage> copyImage(const ImageRequest& request) = 0;

    // A player will play the asset from its start soon, at this output: work its first picture needs may begin
    // now, beside whatever else runs until then.
    virtual void prepareToPlay(QSize outputPixelSize, VideoGravity gravity)
    {
        Q_UNUSED(outputPixelSize);
        Q_UNUSED(gravity);
    }
};

} // namespace dp::media
