#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace dp::test {

// Records what a private sound server's "test" sink plays, from its monitor, on a thread of its own: the left
// channel at 48 kHz. Recording ends when this goes or the server does.
class SinkRecorder {
public:
    static constexpr int sampleRate = 48000;

    explicit SinkRecorder(const QString& server);
    ~SinkRecorder();
    SinkRecorder(const SinkRecorder&) = delete;
    SinkRecorder& operator=(const SinkRecorder&) = delete;

    bool isRecording() const { return stream_ != nullptr; }
    std::size_t frames() const;
    // The samples recorded from frame `from` on.
    std::vector<float> since(std::size_t from = 0) const;

private:
    void run();

    void* stream_ = nullptr; // pa_simple
    mutable std::mutex mutex_;
    std::vector<float> samples_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

// What a stretch of recorded sound holds, looked at in 10 ms blocks.
struct Heard {
    double toneSeconds = 0; // of the loud blocks' sound, counted at the typical loudness
    double frequency = 0;   // of the steady loud blocks, from their zero crossings
    int highBlocks = 0;     // loud blocks at over 700 Hz
    float peak = 0;
};
Heard listen(const std::vector<float>& samples);

} // namespace dp::test
