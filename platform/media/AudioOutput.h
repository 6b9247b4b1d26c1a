#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace dp::media {

// Where a player's sound goes: interleaved stereo float samples at 48 kHz. Used from one audio thread.
class AudioOutput {
public:
    static constexpr int sampleRate = 48000;
    static constexpr int channels = 2;

    virtual ~AudioOutput() = default;
    // Plays `frames` sample frames; blocks while the device's buffer is full. False when the device is gone.
    virtual bool write(const float* samples, int frames) = 0;
    // Seconds between a write and its sound.
    virtual double latency() = 0;
    // Drops what is buffered but not yet heard (pause, seek).
    virtual void flush() = 0;
};

// Opens an output; null when there is no sound device or server (the video then plays without sound). Called on
// the players' threads, again after an output was lost, so it must be safe to call from any thread.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutput>()>;

} // namespace dp::media
