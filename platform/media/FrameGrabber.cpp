/*
 * Makes one still picture. It opens the file and a slice-threaded decoder for its first video
 * stream, seeks to the requested time and decodes forward until a frame falls inside the tolerance
 * window. It then fits the frame's upright size into the maximum size and converts the frame at
 * that size. Each call builds its own input, decoder and converter.
 */
#include "platform/media/FrameGrabber.h"

#include "platform/media/FrameConverter.h"
#include "platform/media/MediaErrors.h"
#include "platform/media/MediaInput.h"
#include "platform/media/StreamDecoder.h"

#include <cmath>
#include <limits>

namespace dp::media {

using namespace ffmpeg;

namespace {

double tolerance(double seconds)
{
    // A NaN or negative tolerance counts as none, leaving only the 1e-6 slack.
    return std::isnan(seconds) || seconds < 0 ? 0 : seconds;
}

} // namespace

Result<QImage> grabFrame(const QString& path, const ImageRequest& request)
{
    using R = Result<QImage>;
    auto opened = MediaInput::open(path);
    if (!opened)
        return R::failure(opened.error());
    MediaInput& input = *opened.value();
    AVStream* stream = input.videoStream();
    if (!stream)
        return R::failure(errors::noVideo());
    auto decoderResult = StreamDecoder::open(*stream, StreamDecoder::Threading::slices);
    if (!decoderResult)
        return R::failure(decoderResult.error());
    StreamDecoder& decoder = *decoderResult.value();

    // A non-numeric or negative time means the start.
    const double time = request.time.isNumeric() ? std::max(0.0, request.time.seconds()) : 0.0;
    const double earliest = time - tolerance(request.toleranceBefore) - 1e-6;
    const double latest = time + tolerance(request.toleranceAfter) + 1e-6;
    // The seek's result is not checked: decoding goes on from wherever the demuxer stands.
    input.seekVideo(time);

    auto readPacket = [&](AVPacket* packet) {
        // Packets of other streams are released and skipped; false at the end of the file or on a
        // read error.
        while (av_read_frame(input.format(), packet) >= 0) {
            if (packet->stream_index == stream->index)
                return true;
            av_packet_unref(packet);
        }
        return false;
    };

    // The first frame inside the window; when the window falls between two frames, the one showing at `time`.
    FramePtr frame = makeFrame();
    FramePtr previous;
    FramePtr chosen;
    while (!chosen && decoder.next(frame.get(), readPacket) == 0) {
        const double at = input.itemSeconds(*stream, frameTimestamp(*frame));
        // A frame without a timestamp (NaN) is taken at once.
        if (std::isnan(at) || at >= earliest) {
            // Time 5 with no tolerance and frames at 4.98 and 5.02: 5.02 passes earliest but not
            // latest, so 4.98, the frame showing at 5, is taken.
            if (std::isnan(at) || at <= latest || !previous)
                chosen = std::move(frame);
            else
                chosen = std::move(previous);
            break;
        }
        previous = std::move(frame);
        frame = makeFrame();
    }
    if (!chosen)
        chosen = std::move(previous);
    if (!chosen)
        return R::failure(errors::undecodable());

    const std::vector<VideoTrackInfo> tracks = input.videoTracks();
    const QTransform orientation = request.appliesPreferredTransform && !tracks.empty()
                                       ? tracks.front().preferredTransform
                                       : QTransform();
    // The first plan gives the full upright size; the second converts at that size fitted into the
    // maximum size.
    FramePlan whole = FrameConverter::plan(*chosen, orientation, QSize(), VideoGravity::resize);
    const QSize size = fitWithin(whole.imageSize, request.maximumSize);
    FrameConverter converter;
    QImage image = converter.convert(*chosen, FrameConverter::plan(*chosen, orientation, size, VideoGravity::resize));
    if (image.isNull())
        return R::failure(errors::undecodable());
    return image;
}

} // namespace dp::media
