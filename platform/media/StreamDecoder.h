#pragma once

// A libavcodec decoder for one stream. Internal to the FFmpeg adapter.

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaResult.h"

#include <memory>

namespace dp::media::ffmpeg {

class StreamDecoder {
public:
    enum class Threading {
        single,     // one thread
        slices,     // threads inside a picture only: the first picture comes out without delay (stills)
        pictures,   // threads across pictures as well (playback)
    };

    static Result<std::unique_ptr<StreamDecoder>> open(const AVStream& stream, Threading threading);

    // Gives the next decoded frame, feeding packets from `readPacket` as the decoder asks for them. `readPacket`
    // fills the packet and returns true, or returns false at the end of the stream (the decoder is then drained).
    // Returns 0, AVERROR_EOF once drained, or another error code.
    template <typename ReadPacket>
    int next(AVFrame* frame, ReadPacket&& readPacket);

    // Sends one packet (null drains); AVERROR(EAGAIN) when frames must be received first.
    int send(const AVPacket* packet) { return avcodec_send_packet(codec_.get(), packet); }
    int receive(AVFrame* frame) { return avcodec_receive_frame(codec_.get(), frame); }
    // Forgets every buffered packet and frame (after a seek or a rewind).
    void flush();

    AVCodecContext* context() const { return codec_.get(); }

private:
    explicit StreamDecoder(CodecPtr codec) : codec_(std::move(codec)) {}

    CodecPtr codec_;
    PacketPtr packet_ = makePacket();
    bool draining_ = false;
    int consecutiveErrors_ = 0;
};

template <typename ReadPacket>
int StreamDecoder::next(AVFrame* frame, ReadPacket&& readPacket)
{
    for (;;) {
        const int received = receive(frame);
        if (received == 0) {
            consecutiveErrors_ = 0;
            return 0;
        }
        if (received == AVERROR_EOF)
            return AVERROR_EOF;
        if (received != AVERROR(EAGAIN)) {
            // A picture that failed to decode is skipped, unless nothing but failures comes out.
            if (++consecutiveErrors_ > 64)
                return received;
            continue;
        }
        if (draining_)
            return AVERROR_EOF;
        if (!readPacket(packet_.get())) {
            draining_ = true;
            send(nullptr);
            continue;
        }
        const int sent = send(packet_.get());
        av_packet_unref(packet_.get());
        // A damaged packet is skipped; a stream of nothing but damage ends like the end of the file.
        if (sent < 0 && sent != AVERROR(EAGAIN) && ++consecutiveErrors_ > 64) {
            draining_ = true;
            send(nullptr);
        }
    }
}

} // namespace dp::media::ffmpeg
