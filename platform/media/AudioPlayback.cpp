#include "platform/media/AudioPlayback.h"

#include <algorithm>

namespace dp::media::ffmpeg {

namespace {

// Sound is written when it is due within this much, and dropped when it is later than this.
constexpr double kEarly = 0.02;
constexpr double kLate = 0.05;
constexpr double kFilterAhead = 0.2;

} // namespace

AudioPlayback::AudioPlayback(std::unique_ptr<AudioOutput> output, const PlaybackClock& clock,
                             std::function<AudioClockState()> state)
    : output_(std::move(output)), clock_(clock), state_(std::move(state)), thread_([this] { run(); })
{
}

AudioPlayback::~AudioPlayback()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void AudioPlayback::push(std::vector<AudioChunk>& chunks)
{
    if (chunks.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        for (auto& chunk : chunks)
            decoded_.push_back(std::move(chunk));
    }
    chunks.clear();
    changed_.notify_all();
}

void AudioPlayback::clear()
{
    {
        std::lock_guard lock(mutex_);
        decoded_.clear();
        flushPending_ = true;
    }
    changed_.notify_all();
}

void AudioPlayback::wake()
{
    changed_.notify_all();
}

AudioClockState AudioPlayback::readState(std::unique_lock<std::mutex>& lock)
{
    lock.unlock(); // the player's state has its own lock, never taken the other way round
    const AudioClockState state = state_();
    lock.lock();
    return state;
}

void AudioPlayback::run()
{
    std::unique_lock lock(mutex_);
    std::vector<float> scaled;
    while (!stopping_) {
        if (flushPending_) {
            flushPending_ = false;
            stretched_.clear();
            tempo_.reset();
            lock.unlock();
            output_->flush();
            lock.lock();
            silent_ = true;
            continue;
        }
        if (decoded_.empty() && stretched_.empty()) {
            changed_.wait(lock);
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
            clock_.waitUntil(lock, changed_, PlaybackClock::never);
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
            clock_.waitUntil(lock, changed_,
                             clock_.now() + (stretched_.front().position - heard - kEarly) / state.rate);
            continue;
        }
        AudioChunk& next = stretched_.front();
        AudioChunk playing = std::move(next);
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
        if (frames > 0)
            output_->write(scaled.data(), frames);
        lock.lock();
        silent_ = false;
    }
}

} // namespace dp::media::ffmpeg
