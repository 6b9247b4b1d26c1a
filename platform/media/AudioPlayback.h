#pragma once

// Plays a player's sound on its own thread, in step with the player's clock and at its rate. Internal to the
// FFmpeg adapter.

#include "platform/media/AudioOutput.h"
#include "platform/media/AudioPipeline.h"
#include "platform/media/PlaybackClock.h"

#include <deque>
#include <thread>

namespace dp::media::ffmpeg {

// What the sound follows, read from the player when needed.
struct AudioClockState {
    double position = 0; // the timeline position now
    double rate = 0;
    bool running = false; // the clock runs (playing, a picture showing)
    float gain = 1;       // volume, 0 when muted
};

class AudioPlayback {
public:
    AudioPlayback(std::unique_ptr<AudioOutput> output, const PlaybackClock& clock,
                  std::function<AudioClockState()> state);
    ~AudioPlayback();
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    // Decoded sound at its own rate, in timeline order.
    void push(std::vector<AudioChunk>& chunks);
    // Drops the queued sound and what the device still holds.
    void clear();
    // The clock's rate, the volume or the mute changed.
    void wake();

private:
    void run();
    AudioClockState readState(std::unique_lock<std::mutex>& lock);

    std::unique_ptr<AudioOutput> output_;
    const PlaybackClock& clock_;
    std::function<AudioClockState()> state_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<AudioChunk> decoded_;  // at the sound's own rate
    std::vector<AudioChunk> stretched_; // through the tempo filter, waiting for their time
    TempoFilter tempo_;                 // used on the sound thread only
    bool flushPending_ = false;
    bool silent_ = true; // the device holds nothing
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace dp::media::ffmpeg
