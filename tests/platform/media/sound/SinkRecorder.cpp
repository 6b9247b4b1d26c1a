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
    struct Block {
        double rms;
        double energy;
        int crossings;
    };
    Heard heard;
    std::vector<Block> loud;
    for (std::size_t start = 0; start + kBlock <= samples.size(); start += kBlock) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + kBlock; ++i) {
            energy += double(samples[i]) * samples[i];
            heard.peak = std::max(heard.peak, std::abs(samples[i]));
            if (i > start)
                crossings += (samples[i] >= 0) != (samples[i - 1] >= 0);
        }
        const double rms = std::sqrt(energy / kBlock);
        if (rms < 0.01)
            continue;
        loud.push_back({rms, energy, crossings});
        heard.highBlocks += crossings / 2.0 * 100 > 700;
    }
    if (loud.empty())
        return heard;

    // The tone's frequency from the blocks that hold it steadily: a busy server may cut a block short (a gap of
    // silence inside it) or let a block of another tone through, and either would pull a plain average off. Such
    // blocks differ from the typical block in loudness or in crossings, so only blocks near the median of both count.
    const auto median = [&](auto key) {
        std::vector<double> values;
        for (const Block& block : loud)
            values.push_back(key(block));
        std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    const double typicalRms = median([](const Block& b) { return b.rms; });
    const double typicalCrossings = median([](const Block& b) { return double(b.crossings); });
    // The loud blocks' energy in seconds of the typical block: a block the tone only partly fills, at its ends or at
    // a gap a busy server left in it, counts only for the part it holds.
    double energy = 0;
    for (const Block& block : loud)
        energy += block.energy;
    heard.toneSeconds = energy / (typicalRms * typicalRms * kBlock) / 100.0;
    int crossings = 0;
    int steadyBlocks = 0;
    for (const Block& block : loud) {
        if (std::abs(block.rms - typicalRms) > 0.2 * typicalRms
            || std::abs(block.crossings - typicalCrossings) > 0.25 * typicalCrossings + 1)
            continue;
        crossings += block.crossings;
        ++steadyBlocks;
    }
    heard.frequency = crossings / 2.0 / (steadyBlocks * (kBlock - 1) / double(SinkRecorder::sampleRate));
    return heard;
}

} // namespace dp::test
