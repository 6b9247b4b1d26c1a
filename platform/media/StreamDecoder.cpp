#include "platform/media/StreamDecoder.h"

#include "platform/media/MediaErrors.h"
#include "platform/media/MediaInput.h"

#include <algorithm>
#include <thread>

namespace dp::media::ffmpeg {

namespace {

int threadCountFor(const AVCodecParameters& codec, StreamDecoder::Threading threading)
{
    if (threading == StreamDecoder::Threading::single || codec.codec_type != AVMEDIA_TYPE_VIDEO)
        return 1;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Each extra thread costs some work of its own; pictures up to 1080p decode in real time on two.
    const std::int64_t pixels = std::int64_t{codec.width} * codec.height;
    const int wanted = pixels <= 1920 * 1088 ? 2 : 4;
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
    context->thread_count = threadCountFor(*stream.codecpar, threading);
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
