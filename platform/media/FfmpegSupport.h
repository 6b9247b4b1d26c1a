#pragma once

// Owning handles and small helpers for FFmpeg objects. Internal to the FFmpeg adapter: nothing outside
// platform/media includes this header.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h> // types only: the library is loaded when needed (FilterLibrary.h)
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <memory>

namespace dp::media::ffmpeg {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct FilterGraphFreer {
    void operator()(AVFilterGraph* graph) const; // (FilterLibrary.h)
};

using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFreer>;
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphFreer>;

FramePtr makeFrame();
PacketPtr makePacket();
// A new reference to the same picture (no copy of the pixels).
FramePtr referenceTo(const AVFrame& frame);

// FFmpeg's text for an error code.
QString errorText(int code);

// Seconds of a timestamp in a time base; NaN for AV_NOPTS_VALUE.
double toSeconds(std::int64_t timestamp, AVRational timeBase);
std::int64_t fromSeconds(double seconds, AVRational timeBase);

// The best timestamp of a decoded frame (FFmpeg's guess when the stream's own is missing).
std::int64_t frameTimestamp(const AVFrame& frame);

// Quiets FFmpeg's own console output once per process (corrupt input would otherwise flood stderr).
void quietLogging();

} // namespace dp::media::ffmpeg
