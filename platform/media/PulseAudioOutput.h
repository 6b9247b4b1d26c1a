#pragma once

#include "platform/media/AudioOutput.h"

namespace dp::media {

// Sound through PulseAudio (PipeWire serves the same protocol). open() gives null when no server answers.
class PulseAudioOutput final : public AudioOutput {
public:
    static std::unique_ptr<AudioOutput> open(const char* applicationName);
    ~PulseAudioOutput() override;

    bool write(const float* samples, int frames) override;
    double latency() override;
    void flush() override;

private:
    explicit PulseAudioOutput(void* stream) : stream_(stream) {}
    void* stream_; // pa_simple
};

} // namespace dp::media
