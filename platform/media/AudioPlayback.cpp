#include "platform/media/AudioPlayback.h"

#include <algorithm>

namespace dp::media::ffmpeg {

namespace {

// Sound is written when it is due within this much, and dropped when it is later than this.
constexpr double kEarly = 0.02;
constexpr double kLate = 0.05;
constexpr double kFilterAhead = 0.2;

} // namespace

AudioPlayback::AudioPlayback(std::unique_ptr<AudioOutput> output, AudioOutputFactory reopen,
                             const PlaybackClock& clock, std::function<AudioClockState()> state)
    : output_(std::move(output)), reopen_(std::move(reopen)), clock_(clock), state_(std::move(state)),
      nextReopen_(output_ ? 0 : clock.now() + reopenInterval), thread_([this] { run(); })
{
}

AudioPlayback::~AudioPlayback()
{
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        announce(lock);
    }
    thread_.join();
}

void AudioPlayback::announce(std::unique_lock<std::mutex>& lock)
{
    ++changes_;
    lock.unlock();
    changed_.notify_all();
}

void AudioPlayback::push(std::vector<AudioChunk>& chunks)
{
    if (chunks.empty())
        return;
    std::unique_lock lock(mutex_);
    for (auto& chunk : chunks)
        decoded_.push_back(std::move(chunk));
    announce(lock);
    chunks.clear();
}

void AudioPlayback::clear()
{
    std::unique_lock lock(mutex_);
    decoded_.clear();
    flushPending_ = true;
    announce(lock);
}

void AudioPlayback::wake()
{
    std::unique_lock lock(mutex_);
    announce(lock);
}

void AudioPlayback::waitForChange(std::unique_lock<std::mutex>& lock, std::uint64_t seen, double deadline)
{
    if (changes_ == seen && !stopping_)
        clock_.waitUntil(lock, changed_, deadline);
}

AudioClockState AudioPlayback::readState(std::unique_lock<std::mutex>& lock)
{
    lock.unlock(); // the player's state has its own lock, never taken the other way round
    const AudioClockState state = state_();
    lock.lock();
    return state;
}

void AudioPlayback::dropOutput(std::unique_lock<std::mutex>& lock)
{
    auto lost = std::move(output_);
    lock.unlock();
    lost.reset();
    lock.lock();
    silent_ = true;
    nextReopen_ = clock_.now() + reopenInterval;
}

void AudioPlayback::reopen(std::unique_lock<std::mutex>& lock, const AudioClockState& state, std::uint64_t seen)
{
    const double now = clock_.now();
    if (reopen_ && now >= nextReopen_) {
        nextReopen_ = now + reopenInterval;
        lock.unlock();
        auto output = reopen_();
        lock.lock();
        if (output) {
            output_ = std::move(output);
            return;
        }
    }
    // Kept for a server that comes back: only the sound still to come.
    while (!decoded_.empty()
           && (decoded_.front().endOfStream
               || decoded_.front().position + decoded_.front().span < state.position - kLate))
        decoded_.pop_front();
    waitForChange(lock, seen, reopen_ ? nextReopen_ : PlaybackClock::never);
}

void AudioPlayback::run()
{
    std::unique_lock lock(mutex_);
    std::vector<float> scaled;
    while (!stopping_) {
        // Whatever is announced from here on wakes the waits below, however long the state takes to read.
        const std::uint64_t seen = changes_;
        if (flushPending_) {
            flushPending_ = false;
            stretched_.clear();
            tempo_.reset();
            if (output_) {
                lock.unlock();
                output_->flush();
                lock.lock();
            }
            silent_ = true;
            continue;
        }
        if (decoded_.empty() && stretched_.empty()) {
            waitForChange(lock, seen, PlaybackClock::never);
            continue;
        }
        const AudioClockState state = readState(lock);
        if (stopping_ || flushPending_)
            continue;
        if (!state.running || state.rate <= 0) {
            if (!silent_) { // a paused player must not keep sounding what the device holds
                flushPending_ = true;
                continue;
            }
            waitForChange(lock, seen, PlaybackClock::never);
            continue;
        }
        if (!output_) {
            reopen(lock, state, seen);
            continue;
        }
        if (state.rate != tempo_.tempo()) {
            stretched_.clear(); // made for the old rate; the decoded sound after them plays at the new one
            tempo_.setTempo(state.rate);
        }
        lock.unlock();
        const double latency = output_->latency();
        lock.lock();
        // The timeline position at which a sample written now will be heard.
        const double heard = state.position + latency * state.rate;

        // What is due is written first. The tempo filter holds some sound back: it is kept fed a little ahead,
        // so that what it gives out (the last of it only at the end of the sound) is there in time.
        const bool due = !stretched_.empty() && stretched_.front().position <= heard + kEarly;
        if (!due) {
            double ahead = 0;
            for (const AudioChunk& chunk : stretched_)
                ahead += chunk.span;
            if (!decoded_.empty() && ahead < kFilterAhead) {
                AudioChunk chunk = std::move(decoded_.front());
                decoded_.pop_front();
                if (chunk.endOfStream || chunk.position + chunk.span >= heard - kLate)
                    tempo_.filter(chunk, stretched_);
                continue;
            }
            if (stretched_.empty())
                continue;
            waitForChange(lock, seen, clock_.now() + (stretched_.front().position - heard - kEarly) / state.rate);
            continue;
        }
        AudioChunk playing = std::move(stretched_.front());
        stretched_.erase(stretched_.begin());
        if (playing.position + playing.span < heard - kLate)
            continue;
        lock.unlock();
        int skip = 0;
        if (heard - playing.position > kLate && playing.span > 0)
            skip = std::clamp(int((heard - playing.position) / playing.span * playing.frames()), 0, playing.frames());
        const int frames = playing.frames() - skip;
        scaled.assign(playing.samples.begin() + std::ptrdiff_t(skip) * AudioOutput::channels, playing.samples.end());
        if (state.gain != 1)
            for (float& sample : scaled)
                sample *= state.gain;
        const bool taken = frames <= 0 || output_->write(scaled.data(), frames);
        lock.lock();
        if (!taken) { // the server is gone: the picture plays on, and the sound comes back with a server
            dropOutput(lock);
            continue;
        }
        silent_ = false;
    }
}

} // namespace dp::media::ffmpeg
