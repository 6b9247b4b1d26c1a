/*
 * Decodes sound, converts it to 48 kHz stereo float, and stretches it to the playback rate with
 * libavfilter graphs, placing every chunk on the timeline. AudioPipeline sends packets to its
 * decoder and runs each frame through an AudioGraph with no extra filters. TempoFilter runs
 * already converted chunks through an atempo chain. Both keep the next expected timeline position:
 * a jump of at least 0.2 s, or a change of format, makes them rebuild the graph at the new place.
 * An AudioGraph is built, then fed with push, then emptied with pull. It places each output chunk
 * by counting the frames it has given out since it was built.
 */
#include "platform/media/AudioPipeline.h"

#include "platform/media/AudioOutput.h"
#include "platform/media/FilterLibrary.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

#include <cstring>

namespace dp::media::ffmpeg {

namespace {

// atempo takes factors from 0.5 to 2 at a time; other rates are chains of them.
QByteArray tempoFilters(double tempo)
{
    // Examples: tempo 0.3 gives "atempo=0.500000,atempo=0.600000,". Tempo 5 gives two factors of 2
    // and then 1.25. Tempo 1 gives an empty chain.
    QByteArray filters;
    auto add = [&](double factor) { filters += "atempo=" + QByteArray::number(factor, 'f', 6) + ","; };
    while (tempo < 0.5) {
        add(0.5);
        tempo /= 0.5;
    }
    while (tempo > 2) {
        add(2);
        tempo /= 2;
    }
    // A remainder within 1e-6 of 1 adds no filter, so the chain holds only the factors that are
    // needed.
    if (std::abs(tempo - 1) > 1e-6)
        add(tempo);
    return filters;
}

// A jump in the sound's times bigger than this (damage, a seek) starts the conversion afresh at the new place.
constexpr double kDiscontinuity = 0.2;

} // namespace

// --- AudioGraph

void FilterGraphFreer::operator()(AVFilterGraph* graph) const
{
    FilterLibrary::get()->graphFree(&graph); // a graph exists only when the library does
}

bool AudioGraph::build(const AVFrame& format, const QByteArray& filters, double stretch, double position)
{
    // The old graph and its filter contexts go first, so any failure below leaves the graph
    // unbuilt; push then refuses frames until a build succeeds.
    graph_.reset();
    source_ = sink_ = nullptr;
    const FilterLibrary* const filter = FilterLibrary::get();
    if (!filter)
        return false;
    graph_.reset(filter->graphAlloc());
    if (!graph_)
        return false;
    char layout[128] = {};
    av_channel_layout_describe(&format.ch_layout, layout, sizeof layout);
    const char* sampleFormat = av_get_sample_fmt_name(static_cast<AVSampleFormat>(format.format));
    if (!sampleFormat || format.sample_rate <= 0) {
        graph_.reset();
        return false;
    }
    // The time base is one sample, so at 44100 Hz this reads
    // "time_base=1/44100:sample_rate=44100:…".
    const QByteArray sourceArguments = "time_base=1/" + QByteArray::number(format.sample_rate) + ":sample_rate="
                                       + QByteArray::number(format.sample_rate) + ":sample_fmt=" + sampleFormat
                                       + ":channel_layout=" + layout;
    if (filter->graphCreateFilter(&source_, filter->filterByName("abuffer"), "in", sourceArguments.constData(), nullptr,
                                  graph_.get())
            < 0
        || filter->graphCreateFilter(&sink_, filter->filterByName("abuffersink"), "out", nullptr, nullptr, graph_.get())
               < 0) {
        graph_.reset();
        return false;
    }
    // `filters` ends with a comma, so it joins aformat directly; an empty string leaves only the
    // conversion to the output format.
    const QByteArray chain = filters + "aformat=sample_fmts=flt:sample_rates="
                             + QByteArray::number(AudioOutput::sampleRate) + ":channel_layouts=stereo";
    AVFilterInOut* outputs = filter->inOutAlloc();
    AVFilterInOut* inputs = filter->inOutAlloc();
    // The labels "in" and "out" connect the ends of the parsed chain to the abuffer source and the
    // abuffersink.
    outputs->name = av_strdup("in");
    outputs->filter_ctx = source_;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = sink_;
    const bool built = filter->graphParse(graph_.get(), chain.constData(), &inputs, &outputs, nullptr) >= 0
                       && filter->graphConfig(graph_.get(), nullptr) >= 0;
    // Both lists are freed whether or not parsing succeeded, because parsing may leave entries in
    // either one.
    filter->inOutFree(&inputs);
    filter->inOutFree(&outputs);
    if (!built) {
        graph_.reset();
        return false;
    }
    // The timeline anchor and the input format are recorded only on success; matches() compares
    // later frames against them.
    start_ = position;
    stretch_ = stretch;
    framesOut_ = 0;
    rate_ = format.sample_rate;
    format_ = format.format;
    channels_ = format.ch_layout.nb_channels;
    // Only a native-order layout keeps its mask; any other order is stored as 0, so such layouts
    // are compared by channel count alone.
    layoutMask_ = format.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? format.ch_layout.u.mask : 0;
    return true;
}

bool AudioGraph::matches(const AVFrame& frame) const
{
    return graph_ && frame.sample_rate == rate_ && frame.format == format_ && frame.ch_layout.nb_channels == channels_
           && (frame.ch_layout.order == AV_CHANNEL_ORDER_NATIVE ? frame.ch_layout.u.mask : 0) == layoutMask_;
}

bool AudioGraph::push(AVFrame* frame)
{
    // A failed push drops the graph, so callers that check isBuilt() skip frames until the next
    // build.
    if (graph_ && FilterLibrary::get()->sourceAddFrame(source_, frame, 0) >= 0)
        return true;
    graph_.reset();
    return false;
}

void AudioGraph::pull(std::vector<AudioChunk>& out)
{
    if (!graph_)
        return;
    const FilterLibrary* const filter = FilterLibrary::get();
    // Takes every frame the sink has ready. Example: start 10, stretch 2 and 48000 frames already
    // out give a position of 12; a frame of 1024 samples spans about 0.0427.
    while (filter->sinkGetFrame(sink_, filtered_.get()) >= 0) {
        AudioChunk chunk;
        chunk.position = start_ + double(framesOut_) / AudioOutput::sampleRate * stretch_;
        chunk.span = double(filtered_->nb_samples) / AudioOutput::sampleRate * stretch_;
        const auto* samples = reinterpret_cast<const float*>(filtered_->data[0]);
        // aformat made the output packed stereo float, so plane 0 holds all nb_samples × 2
        // interleaved values.
        chunk.samples.assign(samples, samples + std::size_t(filtered_->nb_samples) * AudioOutput::channels);
        framesOut_ += filtered_->nb_samples;
        out.push_back(std::move(chunk));
        av_frame_unref(filtered_.get());
    }
}

// --- AudioPipeline

std::unique_ptr<AudioPipeline> AudioPipeline::open(const MediaInput& input, const AVStream& stream)
{
    auto decoder = StreamDecoder::open(stream, StreamDecoder::Threading::single);
    if (!decoder)
        return nullptr;
    // The constructor is private, so make_unique can't reach it.
    return std::unique_ptr<AudioPipeline>(new AudioPipeline(input, stream, std::move(decoder.value())));
}

AudioPipeline::AudioPipeline(const MediaInput& input, const AVStream& stream, std::unique_ptr<StreamDecoder> decoder)
    : input_(input), stream_(stream), decoder_(std::move(decoder))
{
}

void AudioPipeline::reset()
{
    // With expected_ set to NaN, the next decoded frame can't count as continuous, so the graph is
    // rebuilt at that frame's own position.
    decoder_->flush();
    graph_.reset();
    expected_ = std::nan("");
}

void AudioPipeline::decode(const AVPacket& packet, double loopOffset, std::vector<AudioChunk>& out)
{
    if (decoder_->send(&packet) >= 0)
        receive(loopOffset, out);
}

void AudioPipeline::drain(double loopOffset, std::vector<AudioChunk>& out)
{
    if (decoder_->send(nullptr) >= 0)
        receive(loopOffset, out);
    decoder_->flush();
}

void AudioPipeline::receive(double loopOffset, std::vector<AudioChunk>& out)
{
    while (decoder_->receive(frame_.get()) == 0) {
        const double position = input_.itemSeconds(stream_, frameTimestamp(*frame_)) + loopOffset;
        // Example: with expected_ at 5.000, a frame at 5.1 continues the graph, and a frame at 5.3
        // rebuilds it. Sound the old graph already produced is pulled out before the rebuild.
        const bool continuous = std::isfinite(position) && std::isfinite(expected_)
                                && std::abs(position - expected_) < kDiscontinuity;
        if (std::isfinite(position) && (!continuous || !graph_.matches(*frame_))) {
            graph_.pull(out);
            graph_.build(*frame_, QByteArray(), 1, position);
        }
        // Example: a frame at 2.0 s with 1024 samples at 48 kHz moves expected_ to about 2.0213. A
        // frame with no finite position advances from the previous expected value instead.
        if (frame_->sample_rate > 0)
            expected_ = (std::isfinite(position) ? position : expected_)
                        + double(frame_->nb_samples) / frame_->sample_rate;
        // When the build failed, the frame is dropped, but expected_ has still moved past it.
        if (graph_.isBuilt())
            graph_.push(frame_.get());
        av_frame_unref(frame_.get());
        graph_.pull(out);
    }
}

// --- TempoFilter

void TempoFilter::setTempo(double tempo)
{
    // Setting the same rate keeps the graph and the sound it is holding.
    if (tempo == tempo_)
        return;
    tempo_ = tempo;
    reset();
}

void TempoFilter::reset()
{
    graph_.reset();
    expected_ = std::nan("");
}

void TempoFilter::filter(const AudioChunk& chunk, std::vector<AudioChunk>& out)
{
    // A null push makes atempo give out what it holds back; the reset then makes the next chunk
    // start a new graph.
    if (chunk.endOfStream) {
        if (graph_.isBuilt()) {
            graph_.push(nullptr);
            graph_.pull(out);
        }
        reset();
        return;
    }
    // At rate 1 the chunk passes through unchanged and the graph is not used.
    if (std::abs(tempo_ - 1) < 1e-6) {
        out.push_back(chunk);
        return;
    }
    av_frame_unref(frame_.get());
    frame_->format = AV_SAMPLE_FMT_FLT;
    frame_->sample_rate = AudioOutput::sampleRate;
    av_channel_layout_default(&frame_->ch_layout, AudioOutput::channels);
    frame_->nb_samples = chunk.frames();
    // An empty chunk, or a failed allocation, is dropped without moving expected_.
    if (frame_->nb_samples <= 0 || av_frame_get_buffer(frame_.get(), 0) < 0)
        return;
    std::memcpy(frame_->data[0], chunk.samples.data(), chunk.samples.size() * sizeof(float));
    // Timestamps count input samples, matching the source's 1/48000 time base.
    frame_->pts = framesIn_;
    framesIn_ += frame_->nb_samples;
    const bool continuous = std::isfinite(expected_) && std::abs(chunk.position - expected_) < kDiscontinuity;
    // The stretch equals the tempo. At tempo 2, 48000 output samples cover 2 s of timeline.
    if (!continuous || !graph_.isBuilt())
        graph_.build(*frame_, tempoFilters(tempo_), tempo_, chunk.position);
    expected_ = chunk.position + chunk.span;
    graph_.push(frame_.get());
    graph_.pull(out);
}

} // namespace dp::media::ffmpeg
