#include "platform/media/StreamDecoder.h"

#include "platform/media/MediaErrors.h"
#include "platform/media/MediaInput.h"

#include <algorithm>
#include <thread>

namespace dp::media::ffmpeg {

namespace {

// Threads cost processor time of their own (a second thread adds about a third to the decoding work of a 1080p
// H.264 stream), so a stream gets only as many as it needs to decode well ahead of real time: one up to about
// 1080p60 H.264, more for 4K and for the heavier codecs.
int threadCountFor(const AVStream& stream, StreamDecoder::Threading threading)
{
    const AVCodecParameters& codec = *stream.codecpar;
    if (threading == StreamDecoder::Threading::single || codec.codec_type != AVMEDIA_TYPE_VIDEO)
        return 1;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (threading == StreamDecoder::Threading::slices)
        return std::min(cores, 4);
    double rate = av_q2d(stream.avg_frame_rate);
    if (!(rate > 0) || rate > 240)
        rate = 30;
    const double weight = codec.codec_id == AV_CODEC_ID_HEVC ? 2.5 : codec.codec_id == AV_CODEC_ID_H264 ? 1.0 : 1.5;
    const double work = double(codec.width) * codec.height * rate * weight; // H.264 pixels per second
    const int wanted = work <= 1920.0 * 1088 * 60 ? 1 : work <= 3840.0 * 2160 * 30 ? 2 : 4;
    return std::min(cores, wanted);
}

} // namespace

Result<std::unique_ptr<StreamDecoder>> StreamDecoder::open(const AVStream& stream, Threading threading)
{
    using R = Result<std::unique_ptr<StreamDecoder>>;
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec)
        return R::failure(errors::noDecoder());
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), stream.codecpar) < 0)
        return R::failure(errors::undecodable());
    context->pkt_timebase = stream.time_base;
    context->max_pixels = kMaxVideoPixels;
    context->thread_count = threadCountFor(stream, threading);
    context->thread_type = threading == Threading::pictures ? FF_THREAD_FRAME | FF_THREAD_SLICE : FF_THREAD_SLICE;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return R::failure(errors::noDecoder());
    return R(std::unique_ptr<StreamDecoder>(new StreamDecoder(std::move(context))));
}

void StreamDecoder::flush()
{
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
    consecutiveErrors_ = 0;
}

} // namespace dp::media::ffmpeg
