#pragma once

// An opened media file: the demuxer and what it tells about the file's streams. Internal to the FFmpeg adapter.

#include "platform/media/Asset.h"
#include "platform/media/FfmpegSupport.h"

#include <QTransform>
#include <memory>

namespace dp::media::ffmpeg {

// Pictures larger than this are refused before anything is decoded (a damaged or hostile header must not make us
// allocate gigabytes). 16K video fits.
inline constexpr int kMaxVideoSide = 16384;
inline constexpr std::int64_t kMaxVideoPixels = std::int64_t{8192} * 8192 * 2;

// The orientation a display matrix asks for, as a transform of the coded picture that leaves it upright with its
// top-left corner at the origin. Only quarter turns and mirrors are honoured; anything else is shown as coded.
QTransform orientationFromDisplayMatrix(const std::int32_t* matrix, QSizeF codedSize);

class MediaInput {
public:
    // Opens a local file. Fails for anything that is not a readable regular file holding at least one stream,
    // and for a video stream whose picture is larger than the limits above.
    static Result<std::unique_ptr<MediaInput>> open(const QString& path);

    AVFormatContext* format() const { return format_.get(); }
    // The first video stream that is not a cover picture, and the first audio stream; null when absent.
    AVStream* videoStream() const { return video_; }
    AVStream* audioStream() const { return audio_; }

    std::vector<VideoTrackInfo> videoTracks() const;
    // The whole file's duration: numeric, or indefinite when the file doesn't say.
    MediaTime duration() const;
    // A stream of the file can be decoded.
    bool isPlayable() const;

    // The time of a timestamp of a stream, in seconds from the start of the video (the item's time).
    double itemSeconds(const AVStream& stream, std::int64_t timestamp) const;
    std::int64_t streamTimestamp(const AVStream& stream, double itemSeconds) const;

    // Moves the demuxer to the video keyframe at or before an item time.
    bool seekVideo(double itemSeconds);

private:
    MediaInput() = default;
    Result<bool> inspect();

    FormatPtr format_;
    AVStream* video_ = nullptr;
    AVStream* audio_ = nullptr;
    double origin_ = 0;
};

// The size of a video stream's coded picture, and whether it is within the limits.
bool isPictureSizeAllowed(int width, int height);

} // namespace dp::media::ffmpeg
