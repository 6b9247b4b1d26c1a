/*
 * Opens a media file through FFmpeg, using only the file protocol, and keeps its first video and
 * first audio streams. It converts between stream timestamps and item seconds counted from the
 * video's start. open checks the path, opens the demuxer and calls inspect. inspect reads stream
 * parameters, rejects oversized pictures, sets origin_ and tells the demuxer to discard other
 * streams. The other methods read the context that open left in format_.
 */
#include "platform/media/MediaInput.h"

#include "platform/media/MediaErrors.h"

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/display.h>
}

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>

namespace dp::media::ffmpeg {

namespace {

bool isCoverPicture(const AVStream& stream)
{
    // Cover art is carried as a video stream with the attached-picture disposition; it is never
    // treated as the video.
    return (stream.disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
}

// The MP4 family's demuxer reads every parameter we use from the file's header; probing frames would only decode
// the first picture for nothing.
bool headerDescribesStreams(const AVFormatContext& format)
{
    // The demuxer's name is a comma list; any video stream without a codec or size, or audio
    // stream without a codec, rate or channels, sends the file to full probing.
    if (!format.iformat || std::strncmp(format.iformat->name, "mov,", 4) != 0 || format.nb_streams == 0)
        return false;
    for (unsigned i = 0; i < format.nb_streams; ++i) {
        const AVCodecParameters& codec = *format.streams[i]->codecpar;
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO && (codec.codec_id == AV_CODEC_ID_NONE || codec.width <= 0
                                                       || codec.height <= 0))
            return false;
        if (codec.codec_type == AVMEDIA_TYPE_AUDIO
            && (codec.codec_id == AV_CODEC_ID_NONE || codec.sample_rate <= 0 || codec.ch_layout.nb_channels <= 0))
            return false;
    }
    return true;
}

double nominalFrameRate(const AVStream& stream)
{
    // The average rate first, then r_frame_rate; 0 when neither is a positive fraction.
    for (AVRational rate : {stream.avg_frame_rate, stream.r_frame_rate})
        if (rate.num > 0 && rate.den > 0)
            return av_q2d(rate);
    return 0;
}

} // namespace

bool isPictureSizeAllowed(int width, int height)
{
    // 64-bit product, so two large sides cannot overflow int before the pixel limit is checked.
    return width > 0 && height > 0 && width <= kMaxVideoSide && height <= kMaxVideoSide
           && std::int64_t{width} * height <= kMaxVideoPixels;
}

QTransform orientationFromDisplayMatrix(const std::int32_t* matrix, QSizeF codedSize)
{
    if (!matrix)
        return {};
    // The matrix is stored as in the file: a b u / c d v / x y w, with a..d in 16.16 fixed point; a point maps to
    // (a·x + c·y, b·x + d·y), which is QTransform's own convention.
    const double entries[4] = {matrix[0] / 65536.0, matrix[1] / 65536.0, matrix[3] / 65536.0, matrix[4] / 65536.0};
    int rounded[4];
    for (int i = 0; i < 4; ++i) {
        rounded[i] = static_cast<int>(std::lround(entries[i]));
        // Each entry must lie within 0.01 of −1, 0 or 1, otherwise no orientation is applied.
        if (std::abs(entries[i] - rounded[i]) > 0.01 || std::abs(rounded[i]) > 1)
            return {};
    }
    const int determinant = rounded[0] * rounded[3] - rounded[1] * rounded[2];
    // A determinant of ±1 leaves only quarter turns and mirrors; a singular matrix, such as an
    // all-zero one, is refused.
    if (determinant != 1 && determinant != -1)
        return {};
    QTransform turn(rounded[0], rounded[1], rounded[2], rounded[3], 0, 0);
    const QRectF box = turn.mapRect(QRectF(QPointF(0, 0), codedSize));
    // The turn (0, 1, −1, 0) maps x of a 1920×1080 picture to −1080..0, so the translation of 1080
    // moves the result back to 0.
    return turn * QTransform::fromTranslate(-box.left(), -box.top());
}

Result<std::unique_ptr<MediaInput>> MediaInput::open(const QString& path)
{
    using R = Result<std::unique_ptr<MediaInput>>;
    quietLogging();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return R::failure(errors::fileNotFound());
    if (!info.isReadable())
        return R::failure(errors::notReadable());

    // The path always goes through the file protocol, and only that protocol may be opened, so that neither a
    // file name nor a reference inside the file can reach the network or another protocol.
    const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(info.absoluteFilePath());
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, url.constData(), nullptr, &options);
    // avformat_open_input leaves unused options in the dictionary, which is freed here either way.
    av_dict_free(&options);
    if (opened < 0)
        return R::failure(errors::notAMovie());

    std::unique_ptr<MediaInput> input(new MediaInput);
    // From here the input holds the context, so the failures below release it with the input.
    input->format_.reset(raw);
    auto inspected = input->inspect();
    if (!inspected)
        return R::failure(inspected.error());
    return R(std::move(input));
}

Result<bool> MediaInput::inspect()
{
    AVFormatContext* format = format_.get();
    // Full probing runs only when the header does not describe every stream.
    if (!headerDescribesStreams(*format) && avformat_find_stream_info(format, nullptr) < 0)
        return Result<bool>::failure(errors::notAMovie());
    if (format->nb_streams == 0)
        return Result<bool>::failure(errors::notAMovie());

    for (unsigned i = 0; i < format->nb_streams; ++i) {
        AVStream* stream = format->streams[i];
        const AVCodecParameters& codec = *stream->codecpar;
        if (codec.codec_type == AVMEDIA_TYPE_VIDEO && !isCoverPicture(*stream)) {
            // Any oversized non-cover video stream fails the whole file, not only the first one.
            if (!isPictureSizeAllowed(codec.width, codec.height))
                return Result<bool>::failure(errors::pictureTooLarge());
            if (!video_)
                video_ = stream;
        } else if (codec.codec_type == AVMEDIA_TYPE_AUDIO && !audio_) {
            audio_ = stream;
        }
    }
    if (!video_ && !audio_)
        return Result<bool>::failure(errors::notAMovie());
    // origin_ comes from the video's start time, otherwise from the container's in AV_TIME_BASE
    // units; item time 0 is then the video's first timestamp.
    if (video_ && video_->start_time != AV_NOPTS_VALUE)
        origin_ = toSeconds(video_->start_time, video_->time_base);
    else if (format->start_time != AV_NOPTS_VALUE)
        origin_ = static_cast<double>(format->start_time) / AV_TIME_BASE;
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (format->streams[i] != video_ && format->streams[i] != audio_)
            format->streams[i]->discard = AVDISCARD_ALL;
    return true;
}

std::vector<VideoTrackInfo> MediaInput::videoTracks() const
{
    std::vector<VideoTrackInfo> tracks;
    const AVFormatContext* format = format_.get();
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream& stream = *format->streams[i];
        if (stream.codecpar->codec_type != AVMEDIA_TYPE_VIDEO || isCoverPicture(stream))
            continue;
        VideoTrackInfo track;
        track.naturalSize = QSizeF(stream.codecpar->width, stream.codecpar->height);
        std::size_t size = 0;
        const auto* matrix = reinterpret_cast<const std::int32_t*>(
            av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &size));
        // The display matrix has nine 32-bit entries; shorter side data is ignored.
        if (matrix && size >= 9 * sizeof(std::int32_t))
            track.preferredTransform = orientationFromDisplayMatrix(matrix, track.naturalSize);
        track.nominalFrameRate = nominalFrameRate(stream);
        tracks.push_back(track);
    }
    return tracks;
}

MediaTime MediaInput::duration() const
{
    const std::int64_t duration = format_->duration;
    if (duration == AV_NOPTS_VALUE || duration <= 0)
        return MediaTime::indefiniteTime();
    // AV_TIME_BASE is 1,000,000, so the duration is in microseconds.
    return MediaTime{duration, AV_TIME_BASE, MediaTime::valid};
}

bool MediaInput::isPlayable() const
{
    // Playable when either chosen stream has a decoder.
    for (const AVStream* stream : {video_, audio_})
        if (stream && avcodec_find_decoder(stream->codecpar->codec_id))
            return true;
    return false;
}

double MediaInput::itemSeconds(const AVStream& stream, std::int64_t timestamp) const
{
    // A timestamp of 900000 at time base 1/90000 with an origin of 10 s gives 0 s.
    return toSeconds(timestamp, stream.time_base) - origin_;
}

std::int64_t MediaInput::streamTimestamp(const AVStream& stream, double itemSeconds) const
{
    return fromSeconds(itemSeconds + origin_, stream.time_base);
}

bool MediaInput::seekVideo(double itemSeconds)
{
    // Without video the audio stream is used; inspect ensures at least one of them is set.
    AVStream* stream = video_ ? video_ : audio_;
    const std::int64_t target = streamTimestamp(*stream, std::max(0.0, itemSeconds));
    // The backward flag lands on a keyframe at or before the target, so that decoding forward
    // reaches it.
    if (av_seek_frame(format_.get(), stream->index, target, AVSEEK_FLAG_BACKWARD) >= 0)
        return true;
    // Before the first keyframe (or a demuxer that can't seek backwards from there): the start of the file.
    return avformat_seek_file(format_.get(), -1, INT64_MIN, 0, 0, 0) >= 0
           || av_seek_frame(format_.get(), stream->index, target, AVSEEK_FLAG_ANY) >= 0;
}

} // namespace dp::media::ffmpeg
