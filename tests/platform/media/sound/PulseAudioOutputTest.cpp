#include "platform/media/PulseAudioOutput.h"
#include "tests/platform/media/sound/SinkRecorder.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/WaitUntil.h"

#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

namespace dp::media {
namespace {

// Writes `seconds` of a sine tone at a quarter of full scale, in the pieces the player writes.
void writeTone(AudioOutput& output, double frequency, double seconds)
{
    constexpr int piece = 1024;
    const int total = int(seconds * AudioOutput::sampleRate);
    std::vector<float> samples(std::size_t(piece) * AudioOutput::channels);
    for (int written = 0; written < total; written += piece) {
        const int frames = std::min(piece, total - written);
        for (int i = 0; i < frames; ++i) {
            const auto value = float(0.25 * std::sin(2 * std::numbers::pi * frequency * (written + i)
                                                     / AudioOutput::sampleRate));
            samples[2 * std::size_t(i)] = samples[2 * std::size_t(i) + 1] = value;
        }
        ASSERT_TRUE(output.write(samples.data(), frames));
    }
}

class PulseAudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << "pulseaudio did not start";
        ASSERT_TRUE(recorder.isRecording());
        output = PulseAudioOutput::open("Driftpane test");
        ASSERT_NE(output, nullptr);
    }
    bool waitToHear(double toneSeconds)
    {
        return test::waitUntil([&] { return test::listen(recorder.since()).toneSeconds >= toneSeconds; });
    }

    void waitForMoreRecording(double seconds)
    {
        const auto until = recorder.frames() + std::size_t(seconds * test::SinkRecorder::sampleRate);
        ASSERT_TRUE(test::waitUntil([&] { return recorder.frames() >= until; }));
    }

    test::PrivateSoundServer server;
    test::SinkRecorder recorder{server.address()};
    std::unique_ptr<AudioOutput> output;
};

class PulseAudioOutputToneTest : public PulseAudioOutputTest, public ::testing::WithParamInterface<double> {};

TEST_P(PulseAudioOutputToneTest, aWrittenToneReachesTheSink)
{
    writeTone(*output, GetParam(), 0.5);
    ASSERT_TRUE(waitToHear(0.45));
    waitForMoreRecording(0.2); // the rest of the tone, and silence after it
    const test::Heard heard = test::listen(recorder.since());
    EXPECT_NEAR(heard.toneSeconds, 0.5, 0.02);
    EXPECT_NEAR(heard.peak, 0.25, 0.02);
    EXPECT_NEAR(heard.frequency, GetParam(), GetParam() * 0.03);
}

INSTANTIATE_TEST_SUITE_P(Tones, PulseAudioOutputToneTest, ::testing::Values(440.0, 1000.0));

TEST_F(PulseAudioOutputTest, latencyCountsWhatWaitsToBeHeard)
{
    // In seconds: at most what was written and the server's tenth of a second of buffer; how much of it has already
    // drained depends on how long this thread waited to run, down to all of it.
    writeTone(*output, 440, 0.05);
    const double latency = output->latency();
    EXPECT_GE(latency, 0);
    EXPECT_LT(latency, 0.3);
}

TEST_F(PulseAudioOutputTest, flushDropsWhatIsBufferedAndPlaysOn)
{
    writeTone(*output, 1000, 0.06);
    output->flush();
    writeTone(*output, 440, 0.4);
    ASSERT_TRUE(waitToHear(0.35));
    waitForMoreRecording(0.2);
    const test::Heard heard = test::listen(recorder.since());
    // At most what the sink had already taken, when busy, of the 60 ms dropped.
    EXPECT_LE(heard.highBlocks, 2);
    EXPECT_NEAR(heard.toneSeconds, 0.4, 0.03);
    EXPECT_NEAR(heard.frequency, 440, 15);
}

} // namespace
} // namespace dp::media
