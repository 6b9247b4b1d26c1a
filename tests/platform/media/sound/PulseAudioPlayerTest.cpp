#include "platform/foundation/Executor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/PlayerItem.h"
#include "tests/platform/media/sound/SinkRecorder.h"
#include "tests/support/PrivateSoundServer.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace dp::media {
namespace {

// The program's own engine (steady clock, sound through PulseAudio) playing a two-second clip with a 440 Hz tone
// at 1/8 of full scale, into a private server.
class PulseAudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << "pulseaudio did not start";
        ASSERT_TRUE(recorder.isRecording());
        engine = std::make_unique<FfmpegMediaEngine>(scheduler, background);
        player = engine->makePlayer();
        player->setVideoOutput(QSize(160, 90), VideoGravity::resize);
        player->setFrameHandler([this] { ++framesShown; });
    }
    void TearDown() override
    {
        if (player)
            player->pause();
        player.reset();
    }
    void play(double seconds = 2)
    {
        test::ClipSpec spec;
        spec.audio = true;
        spec.seconds = seconds;
        player->insert(std::make_shared<PlayerItem>(engine->makeAsset(test::clipPath(spec))));
        ASSERT_TRUE(test::waitUntil([&] { return framesShown > 0; }));
        player->setRate(1);
    }
    double position() const { return player->currentTime().seconds(); }
    // Waits until the video has played on to `seconds`, showing frames all along.
    void expectVideoPlaysTo(double seconds)
    {
        const int before = framesShown;
        const double from = position();
        ASSERT_TRUE(test::waitUntil([&] { return position() >= seconds; })) << "at " << position();
        // A frame that comes too late is skipped; most must be shown.
        EXPECT_GE(framesShown - before, int((seconds - from) * 30 / 2));
    }
    bool waitToHear(double toneSeconds) { return waitToHear(recorder, toneSeconds); }
    static bool waitToHear(const test::SinkRecorder& on, double toneSeconds, int timeoutMs = 20000)
    {
        return test::waitUntil([&] { return test::listen(on.since()).toneSeconds >= toneSeconds; }, timeoutMs);
    }

    test::PrivateSoundServer server;
    test::SinkRecorder recorder{server.address()};
    QObject context;
    QtScheduler scheduler{&context};
    ManualExecutor background;
    std::unique_ptr<FfmpegMediaEngine> engine;
    std::shared_ptr<QueuePlayer> player;
    int framesShown = 0;
};

TEST_F(PulseAudioPlayerTest, theClipsToneIsHeard)
{
    play();
    ASSERT_TRUE(waitToHear(0.8));
    const test::Heard heard = test::listen(recorder.since());
    EXPECT_NEAR(heard.frequency, 440, 15);
    EXPECT_NEAR(heard.peak, 0.125, 0.03);
    expectVideoPlaysTo(1);
}

struct SilentCase {
    const char* name;
    std::function<void(QueuePlayer&)> silence;
};

class PulseAudioPlayerSilentTest : public PulseAudioPlayerTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(PulseAudioPlayerSilentTest, nothingIsHeardWhileTheVideoPlays)
{
    GetParam().silence(*player);
    play();
    expectVideoPlaysTo(1);
    const test::Heard heard = test::listen(recorder.since());
    EXPECT_EQ(heard.toneSeconds, 0);
    EXPECT_LT(heard.peak, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Silences, PulseAudioPlayerSilentTest,
                         ::testing::Values(SilentCase{"muted", [](QueuePlayer& p) { p.setMuted(true); }},
                                           SilentCase{"volumeZero", [](QueuePlayer& p) { p.setVolume(0); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PulseAudioPlayerTest, pausedNothingMoreIsHeard)
{
    play();
    ASSERT_TRUE(waitToHear(0.3));
    player->pause();
    const std::size_t paused = recorder.frames();
    // What the server and the sink already held may still come out just after the pause.
    const std::size_t settled = paused + test::SinkRecorder::sampleRate / 4;
    ASSERT_TRUE(test::waitUntil([&] { return recorder.frames() >= settled + test::SinkRecorder::sampleRate / 2; }));
    EXPECT_EQ(test::listen(recorder.since(settled)).toneSeconds, 0);
}

TEST_F(PulseAudioPlayerTest, theServerGoingAwayLeavesTheVideoPlaying)
{
    play();
    ASSERT_TRUE(waitToHear(0.2));
    server.kill();
    const double killedAt = position();
    expectVideoPlaysTo(killedAt + 0.5);
    // Pausing and playing on flush and write to the lost server.
    player->pause();
    player->setRate(1);
    expectVideoPlaysTo(position() + 0.3);
}

TEST_F(PulseAudioPlayerTest, theToneIsHeardAgainWhenTheServerComesBack)
{
    play(15);
    ASSERT_TRUE(waitToHear(0.2));
    server.kill();
    expectVideoPlaysTo(position() + 0.5);
    ASSERT_TRUE(server.restart()) << "pulseaudio did not start again";
    test::SinkRecorder again{server.address()};
    ASSERT_TRUE(again.isRecording());
    // The player asks for the server again at most once a second.
    ASSERT_TRUE(waitToHear(again, 0.5, 10000)) << "at " << position();
    EXPECT_NEAR(test::listen(again.since()).frequency, 440, 15);
    expectVideoPlaysTo(position() + 0.3);
}

TEST_F(PulseAudioPlayerTest, aServerThatStartsAfterThePlayerIsHeardOnceItAnswers)
{
    server.kill(); // no server yet when the player first wants to be heard, as early at login
    play(15);
    expectVideoPlaysTo(position() + 0.5);
    ASSERT_TRUE(server.restart()) << "pulseaudio did not start";
    test::SinkRecorder late{server.address()};
    ASSERT_TRUE(late.isRecording());
    // The player asks for a server at most once a second; a loaded machine may take longer to answer.
    ASSERT_TRUE(waitToHear(late, 0.5, 12000)) << "at " << position();
    EXPECT_NEAR(test::listen(late.since()).frequency, 440, 15);
    expectVideoPlaysTo(position() + 0.3);
}

} // namespace
} // namespace dp::media
