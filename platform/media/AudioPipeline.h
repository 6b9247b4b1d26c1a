#pragma once

// Sound on its way to the output, in two stages: decoding and conversion to the output's format (on the
// decoding thread), and the playback rate with the pitch kept (libavfilter's atempo, on the sound thread).
// Internal to the FFmpeg adapter.

#include "platform/media/FfmpegSupport.h"
#include "platform/media/MediaInput.h"
#include "platform/media/StreamDecoder.h"

#include <QByteArray>
#include <cmath>
#include <vector>

namespace dp::media::ffmpeg {

// Interleaved stereo float samples at 48 kHz, and the stretch of the player's timeline they cover.
struct AudioChunk {
    bool endOfStream = false; // no samples: the sound stops here (a filter gives out what it holds)
    double position = 0; // where the first sample lies
    double span = 0;     // how much of the timeline the chunk covers (its length times the rate it plays at)
    std::vector<float> samples;
    int frames() const { return static_cast<int>(samples.size() / 2); }
};

// A libavfilter graph from one audio format to interleaved stereo float at 48 kHz, with optional filters
// between; it keeps track of where its output lies on the timeline.
class AudioGraph {
public:
    // `filters`: a filter chain ending in a comma ("" for none); `stretch` is how much timeline one second of
    // output covers.
    bool build(const AVFrame& format, const QByteArray& filters, double stretch, double position);
    bool isBuilt() const { return graph_ != nullptr; }
    bool matches(const AVFrame& frame) const;
    void reset() { graph_.reset(); }
    bool push(AVFrame* frame); // null: the end, everything held comes out
    void pull(std::vector<AudioChunk>& out);

private:
    FilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr;
    AVFilterContext* sink_ = nullptr;
    FramePtr filtered_ = makeFrame();
    double start_ = 0;
    double stretch_ = 1;
    std::int64_t framesOut_ = 0;
    int rate_ = 0;
    int format_ = -1;
    int channels_ = 0;
    std::uint64_t layoutMask_ = 0;
};

// Decodes a sound stream into the output's format, placing it on the timeline.
class AudioPipeline {
public:
    // Null when the stream can't be decoded.
    static std::unique_ptr<AudioPipeline> open(const MediaInput& input, const AVStream& stream);

    // Forgets everything buffered (after a seek).
    void reset();
    // The end of the stream: what the decoder still holds comes out, and the decoder is ready for the stream
    // to start again from its beginning, its times running on (a loop).
    void drain(double loopOffset, std::vector<AudioChunk>& out);
    // Decodes one packet of the stream and appends the sound that comes out; `loopOffset` is added to the
    // stream's own times.
    void decode(const AVPacket& packet, double loopOffset, std::vector<AudioChunk>& out);

private:
    void receive(double loopOffset, std::vector<AudioChunk>& out);
    AudioPipeline(const MediaInput& input, const AVStream& stream, std::unique_ptr<StreamDecoder> decoder);

    const MediaInput& input_;
    const AVStream& stream_;
    std::unique_ptr<StreamDecoder> decoder_;
    FramePtr frame_ = makeFrame();
    AudioGraph graph_;
    double expected_ = std::nan(""); // where the next decoded sound should start
};

// Plays sound at another rate with its pitch kept.
class TempoFilter {
public:
    double tempo() const { return tempo_; }
    // A new rate; what was buffered at the old one is dropped.
    void setTempo(double tempo);
    void reset();
    // Filters one chunk of 48 kHz stereo sound; appends what comes out, placed on the timeline.
    void filter(const AudioChunk& chunk, std::vector<AudioChunk>& out);

private:
    double tempo_ = 1;
    AudioGraph graph_;
    FramePtr frame_ = makeFrame();
    double expected_ = std::nan("");
    std::int64_t framesIn_ = 0;
};

} // namespace dp::media::ffmpeg
