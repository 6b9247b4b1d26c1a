#include "tests/platform/media/sound/SinkRecorder.h"

#include <algorithm>
#include <cmath>
#include <pulse/simple.h>

namespace dp::test {

namespace {

constexpr int kChannels = 2;
constexpr int kBlock = SinkRecorder::sampleRate / 100;

} // namespace

SinkRecorder::SinkRecorder(const QString& server)
{
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_FLOAT32LE;
    spec.rate = sampleRate;
    spec.channels = kChannels;
    // Small fragments, so that what was played is soon in the recording.
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<std::uint32_t>(-1);
    buffer.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(10'000, &spec));
    int error = 0;
    stream_ = pa_simple_new(server.toLocal8Bit().constData(), "Driftpane test recorder", PA_STREAM_RECORD,
                            "test.monitor", "Monitor", &spec, nullptr, &buffer, &error);
    if (stream_)
        thread_ = std::thread([this] { run(); });
}

SinkRecorder::~SinkRecorder()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    if (stream_)
        pa_simple_free(static_cast<pa_simple*>(stream_));
}

void SinkRecorder::run()
{
    std::vector<float> block(std::size_t(kBlock) * kChannels);
    int error = 0;
    while (!stopping_) {
        if (pa_simple_read(static_cast<pa_simple*>(stream_), block.data(), block.size() * sizeof(float), &error) < 0)
            return;
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < block.size(); i += kChannels)
            samples_.push_back(block[i]);
    }
}

std::size_t SinkRecorder::frames() const
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

std::vector<float> SinkRecorder::since(std::size_t from) const
{
    std::lock_guard lock(mutex_);
    return {samples_.begin() + std::ptrdiff_t(std::min(from, samples_.size())), samples_.end()};
}

Heard listen(const std::vector<float>& samples)
{
    Heard heard;
    int crossings = 0;
    int loudBlocks = 0;
    for (std::size_t start = 0; start + kBlock <= samples.size(); start += kBlock) {
        double energy = 0;
        int blockCrossings = 0;
        for (std::size_t i = start; i < start + kBlock; ++i) {
            energy += double(samples[i]) * samples[i];
            heard.peak = std::max(heard.peak, std::abs(samples[i]));
            if (i > start)
                blockCrossings += (samples[i] >= 0) != (samples[i - 1] >= 0);
        }
        if (std::sqrt(energy / kBlock) < 0.01)
            continue;
        ++loudBlocks;
        crossings += blockCrossings;
        heard.highBlocks += blockCrossings / 2.0 * 100 > 700;
    }
    heard.toneSeconds = loudBlocks / 100.0;
    if (loudBlocks > 0)
        heard.frequency = crossings / 2.0 / (loudBlocks * (kBlock - 1) / double(SinkRecorder::sampleRate));
    return heard;
}

} // namespace dp::test
