/*
 * Plays interleaved 32-bit float samples through a blocking PulseAudio simple-API stream. open()
 * builds the stream with a small server-side target buffer, and each other method passes the
 * opaque handle to its matching pa_simple call.
 */
#include "platform/media/PulseAudioOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace dp::media {

namespace {

pa_simple* handle(void* stream)
{
    return static_cast<pa_simple*>(stream);
}

} // namespace

std::unique_ptr<AudioOutput> PulseAudioOutput::open(const char* applicationName)
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.rate = sampleRate;
    spec.channels = channels;
    // A tenth of a second in the server: short enough for pauses and volume changes to be heard at once.
    pa_buffer_attr buffer{};
    // Every field left at -1 takes the server's default; only tlength, the target fill, is chosen
    // here.
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(100'000, &spec));
    buffer.prebuf = static_cast<std::uint32_t>(-1);
    buffer.minreq = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(-1);
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, applicationName, PA_STREAM_PLAYBACK, nullptr, "Wallpaper", &spec,
                                      nullptr, &buffer, &error);
    if (!stream)
        return nullptr;
    return std::unique_ptr<AudioOutput>(new PulseAudioOutput(stream));
}

PulseAudioOutput::~PulseAudioOutput()
{
    pa_simple_free(handle(stream_));
}

bool PulseAudioOutput::write(const float* samples, int frames)
{
    int error = 0;
    // The byte count is frames × channels × sizeof(float): with 2 channels, 480 frames make 3840
    // bytes.
    return pa_simple_write(handle(stream_), samples, std::size_t(frames) * channels * sizeof(float), &error) >= 0;
}

double PulseAudioOutput::latency()
{
    int error = 0;
    const pa_usec_t microseconds = pa_simple_get_latency(handle(stream_), &error);
    // When the server can't tell the latency (-1), a tenth of a second is assumed, the same as the
    // target buffer asked for in open().
    return microseconds == static_cast<pa_usec_t>(-1) ? 0.1 : double(microseconds) / 1e6;
}

void PulseAudioOutput::flush()
{
    int error = 0;
    pa_simple_flush(handle(stream_), &error);
}

} // namespace dp::media
