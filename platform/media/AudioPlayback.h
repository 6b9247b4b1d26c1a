#pragma once

// Plays a player's sound on its own thread, in step with the player's clock and at its rate. Internal to the
// FFmpeg adapter.

#include "platform/media/AudioOutput.h"
#include "platform/media/AudioPipeline.h"
#include "platform/media/PlaybackClock.h"

#include <cstdint>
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
    // Plays through `output`. An output that stops taking sound (its server went away) is dropped, and
    // `reopen` is asked for a new one at most once a second of `clock` while there is sound to play. A null
    // `output` is one that could not be opened just now (no server yet): it is asked for again a second later.
    AudioPlayback(std::unique_ptr<AudioOutput> output, AudioOutputFactory reopen, const PlaybackClock& clock,
                  std::function<AudioClockState()> state);
    ~AudioPlayback();
    AudioPlayback(const AudioPlayback&) = delete;
    AudioPlayback& operator=(const AudioPlayback&) = delete;

    static constexpr double reopenInterval = 1.0;

    // Decoded sound at its own rate, in timeline order.
    void push(std::vector<AudioChunk>& chunks);
    // Drops the queued sound and what the device still holds.
    void clear();
    // Something `state` reports changed: the clock's rate or whether it runs, the volume or the mute.
    void wake();

private:
    void run();
    AudioClockState readState(std::unique_lock<std::mutex>& lock);
    // Waits until something is announced after `seen`, or until `deadline` on the clock.
    void waitForChange(std::unique_lock<std::mutex>& lock, std::uint64_t seen, double deadline);
    void announce(std::unique_lock<std::mutex>& lock);
    void dropOutput(std::unique_lock<std::mutex>& lock);
    // Without an output: asks for one when it is time; until there is one, lets go of the sound whose time has
    // passed and waits for the next try.
    void reopen(std::unique_lock<std::mutex>& lock, const AudioClockState& state, std::uint64_t seen);

    std::unique_ptr<AudioOutput> output_; // null while lost; set and used on the sound thread only
    AudioOutputFactory reopen_;
    const PlaybackClock& clock_;
    std::function<AudioClockState()> state_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    // Counts every push, clear, wake and stop; the sound thread waits for it to move past what it last saw, so
    // that nothing announced while it looked at the player's state is missed.
    std::uint64_t changes_ = 0;
    std::deque<AudioChunk> decoded_;    // at the sound's own rate
    std::vector<AudioChunk> stretched_; // through the tempo filter, waiting for their time
    TempoFilter tempo_;                 // used on the sound thread only
    double nextReopen_ = 0;             // on the clock, while the output is lost
    bool flushPending_ = false;
    bool silent_ = true; // the device holds nothing
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace dp::media::ffmpeg
