/*
 * Allocates and references FFmpeg frames and packets, converts timestamps between seconds and
 * stream time bases, and lowers FFmpeg's log level once per process.
 */
#include "platform/media/FfmpegSupport.h"

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
}

#include <cmath>
#include <mutex>

namespace dp::media::ffmpeg {

FramePtr makeFrame()
{
    return FramePtr(av_frame_alloc());
}

PacketPtr makePacket()
{
    return PacketPtr(av_packet_alloc());
}

// Returns null if either the allocation or the reference fails, so callers need to check only the
// result.
FramePtr referenceTo(const AVFrame& frame)
{
    FramePtr copy = makeFrame();
    if (copy && av_frame_ref(copy.get(), &frame) < 0)
        copy.reset();
    return copy;
}

QString errorText(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

double toSeconds(std::int64_t timestamp, AVRational timeBase)
{
    // A zero denominator yields NaN, just like a missing timestamp.
    if (timestamp == AV_NOPTS_VALUE || timeBase.den == 0)
        return std::nan("");
    return static_cast<double>(timestamp) * av_q2d(timeBase);
}

// Example: 1.5 s in a 1/90000 time base gives 135000. A non-finite input or a zero numerator gives
// AV_NOPTS_VALUE.
std::int64_t fromSeconds(double seconds, AVRational timeBase)
{
    if (!std::isfinite(seconds) || timeBase.num == 0)
        return AV_NOPTS_VALUE;
    return static_cast<std::int64_t>(std::llround(seconds * timeBase.den / timeBase.num));
}

std::int64_t frameTimestamp(const AVFrame& frame)
{
    return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
}

void quietLogging()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace dp::media::ffmpeg
