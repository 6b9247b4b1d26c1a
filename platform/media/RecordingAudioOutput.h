/*
 * Records audio into a tape held by shared pointer, so a test keeps its own handle after handing
 * the output to a player.
 */
#pragma once

#include "platform/media/AudioOutput.h"

#include <memory>
#include <mutex>
#include <vector>

namespace dp::media {

// An output for tests: keeps every sample, plays instantly.
class RecordingAudioOutput final : public AudioOutput {
public:
    // Samples stay interleaved, frames × channels floats per write; a flush only counts and
    // removes nothing.
    struct Tape {
        std::mutex mutex;
        std::vector<float> samples;
        int flushes = 0;
    };
    explicit RecordingAudioOutput(std::shared_ptr<Tape> tape) : tape_(std::move(tape)) {}

    bool write(const float* samples, int frames) override;
    double latency() override { return 0; }
    void flush() override;

private:
    std::shared_ptr<Tape> tape_;
};

} // namespace dp::media
