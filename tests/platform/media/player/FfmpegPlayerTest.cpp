/*
 * Drives a QueuePlayer from FfmpegMediaEngine against a ManualPlaybackClock that the test steps by
 * hand. A QtScheduler carries main-thread events and a ManualExecutor carries background jobs. The
 * fixture's handlers record every frame shown, every change of readiness, every status report and
 * every item end, and the counter clip lets each frame be identified by its number. The tests
 * cover the paused first picture, scaling, looping, prepared assets, ends and queue advance,
 * seeks, rate, failures, compositions, rotation, codecs and sound through a recording output. They
 * also cover a missing sound server, files changed under a playing item, and loops of one or two
 * pictures.
 */
#include "platform/foundation/Executor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegAsset.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/ManualPlaybackClock.h"
#include "platform/media/PlayerItem.h"
#include "platform/media/PulseAudioOutput.h"
#include "platform/media/RecordingAudioOutput.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <QEventLoop>
#include <gtest/gtest.h>

namespace dp::media {
namespace {

using test::ClipSpec;

// 320x64, with each frame showing its own number, which test::readCounter reads back.
QString counterClip(double seconds, QString frameRate = QStringLiteral("30"))
{
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::counter;
    spec.size = QSize(320, 64);
    spec.seconds = seconds;
    spec.frameRate = std::move(frameRate);
    return test::clipPath(spec);
}

struct Shown {
    // The frame's presentation time in seconds.
    double position;
    int counter;
    QSize size;
};

// One player on a hand-stepped clock, with everything it reports recorded.
class FfmpegPlayerTest : public ::testing::Test {
protected:
    // Starts with no sound output. The sound tests make their player again.
    FfmpegPlayerTest() { makePlayer(nullptr); }

    void makePlayer(AudioOutputFactory audio)
    {
        // The old player is dropped before the engine that made it is replaced.
        player.reset();
        engine = std::make_unique<FfmpegMediaEngine>(scheduler, background, clock,
                                                     audio ? audio : [] { return std::unique_ptr<AudioOutput>(); });
        player = engine->makePlayer();
        // 320x64 is the counter clip's own size, so its frames are shown unscaled.
        player->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
        // Records the new state at each change, so the tests can check the exact sequence.
        player->setReadyForDisplayHandler([this] { readyChanges.push_back(player->isReadyForDisplay()); });
        player->setStatusHandler([this] { ++statusReports; });
        player->setDidPlayToEndHandler([this](const std::shared_ptr<PlayerItem>& item) { ended.push_back(item); });
        player->setFrameHandler([this] {
            const auto frame = player->currentFrame();
            // Records the position, number and size of each frame as it is reported.
            shown.push_back({frame->presentationTime.seconds(), test::readCounter(frame->image), frame->image.size()});
        });
    }

    std::shared_ptr<PlayerItem> itemFor(const QString& path)
    {
        return std::make_shared<PlayerItem>(engine->makeAsset(path));
    }

    // Runs the event loop until the condition holds; false after five seconds without it.
    bool waitFor(const std::function<bool()>& condition) { return test::waitUntil(condition); }
    bool waitForFrames(std::size_t count)
    {
        return waitFor([&] { return shown.size() >= count; });
    }
    // Moves the clock to `seconds` after the moment playing started.
    void clockTo(double seconds) { clock->advance(start + seconds - clock->now()); }

    // With the first frame shown, plays a 30 fps clip through `frames` more frames, one clock step and one new
    // frame each.
    void playFramesOfA30fpsClip(int frames)
    {
        player->setRate(1);
        for (int k = 1; k <= frames; ++k) {
            // Lands 1e-4 s past frame k's start, so that frame k is due. The first frame is
            // already shown, so k steps give k + 1 frames.
            clockTo(k / 30.0 + 1e-4);
            ASSERT_TRUE(waitForFrames(std::size_t(k) + 1)) << "frame " << k;
        }
    }
    // With the first frame shown, plays the 15-frame 30 fps counter clip through `frames` more frames, one clock
    // step each, and expects every frame in turn, in time, looping without a gap.
    void playFramesOfTheCounterClip(int frames)
    {
        playFramesOfA30fpsClip(frames);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // Positions keep rising across the loop, i/30 for the i-th frame shown, while counter
            // numbers wrap at 15.
            EXPECT_NEAR(shown[i].position, double(i) / 30, 1e-3) << i;
            EXPECT_EQ(shown[i].counter, int(i % 15)) << i;
        }
    }

    QObject context;
    // The scheduler posts to context's thread, the one processEvents runs.
    QtScheduler scheduler{&context};
    ManualExecutor background;
    std::shared_ptr<ManualPlaybackClock> clock = std::make_shared<ManualPlaybackClock>();
    // The clock reading when the fixture was made, which clockTo counts from. Tests move it after
    // a seek or a pause.
    double start = clock->now();
    std::unique_ptr<FfmpegMediaEngine> engine;
    std::shared_ptr<QueuePlayer> player;
    std::vector<Shown> shown;
    std::vector<bool> readyChanges;
    std::vector<std::shared_ptr<PlayerItem>> ended;
    int statusReports = 0;
};

TEST_F(FfmpegPlayerTest, firstPictureMakesItReadyWhilePaused)
{
    auto item = itemFor(counterClip(0.5));
    player->insert(item);
    ASSERT_TRUE(waitForFrames(1));
    // Exactly one change, to ready.
    EXPECT_EQ(readyChanges, std::vector<bool>{true});
    EXPECT_TRUE(player->isReadyForDisplay());
    EXPECT_EQ(item->status(), PlayerItemStatus::readyToPlay);
    EXPECT_GE(statusReports, 1);
    EXPECT_EQ(shown.front().counter, 0);
    EXPECT_EQ(shown.front().size, QSize(320, 64));
    EXPECT_EQ(player->currentTime().seconds(), 0);

    // Paused, the clock moving changes nothing.
    clock->advance(3);
    player->setVideoOutput(QSize(160, 32), VideoGravity::resizeAspectFill); // a known event to wait for
    ASSERT_TRUE(waitForFrames(2));
    // Still frame 0, now redrawn at the new size.
    EXPECT_EQ(shown.back().counter, 0);
    EXPECT_EQ(shown.back().size, QSize(160, 32));
    EXPECT_EQ(player->currentTime().seconds(), 0);
}

TEST_F(FfmpegPlayerTest, framesAreScaledToTheOutputWithItsGravity)
{
    // resizeAspect fits 320x64 into 100x100 as 100x20, centred with (100 - 20) / 2 = 40 pixels
    // above.
    player->setVideoOutput(QSize(100, 100), VideoGravity::resizeAspect);
    player->insert(itemFor(counterClip(0.5)));
    ASSERT_TRUE(waitForFrames(1));
    auto frame = player->currentFrame();
    EXPECT_EQ(frame->image.size(), QSize(100, 20));
    EXPECT_EQ(frame->placement, QRect(0, 40, 100, 20));
    EXPECT_EQ(frame->image.format(), QImage::Format_RGB32);

    // resize stretches the picture to fill the whole output.
    player->setVideoOutput(QSize(64, 64), VideoGravity::resize);
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(player->currentFrame()->image.size(), QSize(64, 64));
    EXPECT_EQ(player->currentFrame()->placement, QRect(0, 0, 64, 64));
}

TEST_F(FfmpegPlayerTest, playsEveryFrameInTimeAndLoopsWithoutAGap)
{
    auto item = itemFor(counterClip(0.5)); // 15 frames
    // The looper keeps the item playing again from the start at each end, so no end is ever
    // reported.
    PlayerLooper looper(player, item);
    ASSERT_TRUE(waitForFrames(1));
    playFramesOfTheCounterClip(40);
    EXPECT_TRUE(ended.empty());
    // 40 frames take 40/30 = 1.333 s, which in a 0.5 s loop is 0.333 s.
    EXPECT_NEAR(player->currentTime().seconds(), std::fmod(40 / 30.0, 0.5), 1e-3);
    EXPECT_EQ(player->currentItem(), item);
}

TEST_F(FfmpegPlayerTest, thePlayerOfAnAssetPreparedToPlayTakesItsFirstPictureAndPlaysOnWithNoGapOrRepeat)
{
    const auto asset = engine->makeAsset(counterClip(0.5)); // 15 frames, with B-frames
    asset->prepareToPlay(QSize(320, 64), VideoGravity::resizeAspectFill);
    EXPECT_EQ(background.runAll(), 1); // the file opened, its first picture decoded and converted ahead
    auto& prepared = static_cast<FfmpegAsset&>(*asset);
    EXPECT_TRUE(prepared.awaitsPlayer());

    // The player's first frame must be the prepared one, and the frames after it must follow with
    // no gap or repeat.
    PlayerLooper looper(player, std::make_shared<PlayerItem>(asset));
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_FALSE(prepared.awaitsPlayer()) << "the player took the prepared picture";
    EXPECT_EQ(shown.front().size, QSize(320, 64));
    playFramesOfTheCounterClip(20);
}

TEST_F(FfmpegPlayerTest, aPreparedFirstPictureGivesWayToASeekAndToAnotherOutput)
{
    const auto asset = engine->makeAsset(counterClip(0.5));
    // The player asks for 320x64, so it must not use a picture prepared at 640x128.
    asset->prepareToPlay(QSize(640, 128), VideoGravity::resizeAspectFill); // not what the player will ask for
    background.runAll();
    player->insert(std::make_shared<PlayerItem>(asset));
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(shown.front().counter, 0);
    EXPECT_EQ(shown.front().size, QSize(320, 64));

    // A second player of the same asset opens the file itself; one that starts later seeks there exactly.
    shown.clear();
    // The second player on the same asset has no prepared session to take.
    makePlayer(nullptr);
    player->insert(std::make_shared<PlayerItem>(asset));
    // 0.2 s with no tolerance is frame 6, since 0.2 * 30 = 6.
    player->seek(MediaTime::fromSeconds(0.2, 600), MediaTime::zero(), MediaTime::zero());
    ASSERT_TRUE(waitFor([&] { return !shown.empty() && shown.back().counter == 6; }));
}

TEST_F(FfmpegPlayerTest, unloopedItemEndsOnceAndPauses)
{
    auto item = itemFor(counterClip(0.5));
    player->setActionAtItemEnd(ActionAtItemEnd::pause);
    player->insert(item);
    ASSERT_TRUE(waitForFrames(1));
    // At rate 2, clock 0.2 s is media time 0.4 s, which is frame 12.
    player->setRate(2);
    clockTo(0.2);
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 12; }));
    EXPECT_TRUE(ended.empty());
    clockTo(0.25 + 1e-4); // the end of the last frame: 0.5 s at twice the speed
    ASSERT_TRUE(waitFor([&] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<std::shared_ptr<PlayerItem>>{item});
    EXPECT_EQ(player->rate(), 0);
    // The last frame, 14, stays on screen and the time stays at the clip's 0.5 s end.
    EXPECT_EQ(shown.back().counter, 14);
    EXPECT_NEAR(player->currentTime().seconds(), 0.5, 1e-3);

    clock->advance(2);
    // Setting rate 1 at the end must not end the item a second time. The output change gives an
    // event to wait for before the count is checked.
    player->setRate(1);
    clock->advance(2);
    player->setVideoOutput(QSize(100, 20), VideoGravity::resize); // something to wait for
    const std::size_t before = shown.size();
    ASSERT_TRUE(waitForFrames(before + 1));
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(FfmpegPlayerTest, advancingAtTheEndMovesToTheNextItem)
{
    auto first = itemFor(counterClip(0.5));
    auto second = itemFor(counterClip(2));
    player->insert(first);
    player->insert(second);
    EXPECT_EQ(player->currentItem(), first);
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    // Clock 0.6 s is past the first item's 0.5 s end, so the second item starts at position 0 with
    // frame 0.
    clockTo(0.6);
    ASSERT_TRUE(waitFor([&] { return !ended.empty() && player->currentItem() == second && shown.size() >= 2
                                     && shown.back().counter == 0 && shown.back().position == 0; }));
    EXPECT_EQ(ended, std::vector<std::shared_ptr<PlayerItem>>{first});
}

struct SeekCase {
    double time;
    int frame;
};

class FfmpegPlayerSeekTest : public FfmpegPlayerTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(FfmpegPlayerSeekTest, exactSeekLandsOnTheFrameShowingAtThatTime)
{
    player->insert(itemFor(counterClip(2)));
    ASSERT_TRUE(waitForFrames(1));
    player->seek(MediaTime::fromSeconds(GetParam().time, 600), MediaTime::zero(), MediaTime::zero());
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(shown.back().counter, GetParam().frame);
    EXPECT_NEAR(player->currentTime().seconds(), GetParam().time, 1e-3);

    // Playing on from there shows the next frame at its own time.
    player->setRate(1);
    // The clock has not moved since start, so this step is the distance from the seek target to
    // the next frame's start. For 1.4 s, frame 43 starts at 43/30 = 1.4333 s, about 0.0334 s
    // later.
    clockTo((GetParam().frame + 1) / 30.0 - GetParam().time + 1e-4);
    // Frame 59 is the last one, so it has no next frame to wait for.
    if (GetParam().frame < 59) {
        ASSERT_TRUE(waitForFrames(3));
        EXPECT_EQ(shown.back().counter, GetParam().frame + 1);
    }
}

// 0.02 s is still in frame 0, and 1.0 s is exactly the start of frame 30.
INSTANTIATE_TEST_SUITE_P(Times, FfmpegPlayerSeekTest,
                         ::testing::Values(SeekCase{1.4, 42}, SeekCase{0.51, 15}, SeekCase{1.0, 30},
                                           SeekCase{1.99, 59}, SeekCase{0.02, 0}));

TEST_F(FfmpegPlayerTest, seekWhilePlayingShowsTheTargetAndPlaysOn)
{
    player->insert(itemFor(counterClip(2)));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    // 0.1 s is frame 3.
    clockTo(0.1 + 1e-4);
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 3; }));
    player->seek(MediaTime::fromSeconds(1.5, 600), MediaTime::zero(), MediaTime::zero());
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 45; }));
    // Counting starts again from the seek, so the next step of 1/30 s brings frame 46.
    start = clock->now();
    clockTo(1 / 30.0 + 1e-4);
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 46; }));
}

TEST_F(FfmpegPlayerTest, rateChangesHowFastTheClockRuns)
{
    player->insert(itemFor(counterClip(2)));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(2);
    EXPECT_EQ(player->rate(), 2);
    // 0.25 s of clock at rate 2 is media time 0.5 s, which is frame 15.
    clockTo(0.25);
    EXPECT_NEAR(player->currentTime().seconds(), 0.5, 1e-6);
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 15; }));
    player->setRate(0.25);
    // From clock 0.25 s to 0.65 s at rate 0.25, media time moves 0.1 s to 0.6 s, which is frame
    // 18.
    clockTo(0.65 + 1e-4);
    EXPECT_NEAR(player->currentTime().seconds(), 0.6, 1e-4);
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 18; }));
    player->pause();
    const double paused = player->currentTime().seconds();
    // Once paused, moving the clock on leaves the time unchanged.
    clockTo(5);
    EXPECT_EQ(player->currentTime().seconds(), paused);
}

struct FailureCase {
    const char* name;
    std::function<QString()> path;
};

class FfmpegPlayerFailureTest : public FfmpegPlayerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FfmpegPlayerFailureTest, itemFailsWithATextAndNeverBecomesReady)
{
    auto item = itemFor(GetParam().path());
    player->insert(item);
    ASSERT_TRUE(waitFor([&] { return item->status() == PlayerItemStatus::failed; }));
    EXPECT_GE(statusReports, 1);
    ASSERT_TRUE(item->errorMessage().has_value());
    EXPECT_FALSE(item->errorMessage()->isEmpty());
    EXPECT_FALSE(player->isReadyForDisplay());
    EXPECT_EQ(player->currentFrame(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FfmpegPlayerFailureTest,
    ::testing::Values(FailureCase{"randomBytes", [] { return test::damagedClipPath(test::DamagedClip::randomBytes); }},
                      FailureCase{"truncated", [] { return test::damagedClipPath(test::DamagedClip::truncated); }},
                      FailureCase{"hugePicture", [] { return test::damagedClipPath(test::DamagedClip::hugePicture); }},
                      FailureCase{"missing", [] { return QStringLiteral("/nonexistent/clip.mp4"); }},
                      FailureCase{"audioOnly",
                                  [] {
                                      // A file with sound and no video must also fail as a player
                                      // item.
                                      ClipSpec spec;
                                      spec.video = false;
                                      spec.audio = true;
                                      return test::clipPath(spec);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FfmpegPlayerTest, emptyingTheQueueForgetsThePicture)
{
    player->insert(itemFor(counterClip(0.5)));
    ASSERT_TRUE(waitForFrames(1));
    // Emptying the queue clears the item, the frame and readiness, and resets the time to 0.
    player->removeAllItems();
    EXPECT_EQ(player->currentItem(), nullptr);
    EXPECT_EQ(player->currentFrame(), nullptr);
    EXPECT_FALSE(player->isReadyForDisplay());
    // Readiness was reported going on and then off, once each.
    EXPECT_EQ(readyChanges, (std::vector<bool>{true, false}));
    EXPECT_EQ(player->currentTime().seconds(), 0);
}

TEST_F(FfmpegPlayerTest, newCompositionRedrawsThePausedPicture)
{
    auto item = itemFor(counterClip(0.5));
    item->setVideoComposition(std::make_shared<VideoComposition>([](QImage& frame) { frame.fill(Qt::red); }));
    player->insert(item);
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(player->currentFrame()->image.pixelColor(5, 5), QColor(Qt::red));
    // Setting a new composition while paused must redraw the picture standing, with no clock step.
    item->setVideoComposition(std::make_shared<VideoComposition>([](QImage& frame) { frame.fill(Qt::blue); }));
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(player->currentFrame()->image.pixelColor(5, 5), QColor(Qt::blue));
}

TEST_F(FfmpegPlayerTest, frameDurationCapSkipsFramesBeforeTheyAreConverted)
{
    // 1 s at 60 fps, so the counter goes up by one every 1/60 s.
    auto item = itemFor(counterClip(1, QStringLiteral("60")));
    // Counted on the decoding thread, which may still be at work when the test ends.
    auto filtered = std::make_shared<std::atomic<int>>(0);
    auto composition = std::make_shared<VideoComposition>([filtered](QImage&) { ++*filtered; });
    // Capping frames at 1/30 s keeps every other frame, so the i-th frame shown is counter 2i.
    composition->frameDuration = MediaTime{1, 30, MediaTime::valid};
    item->setVideoComposition(composition);
    player->insert(item);
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    for (int k = 1; k <= 10; ++k) {
        clockTo(k / 30.0 + 1e-4);
        ASSERT_TRUE(waitForFrames(std::size_t(k) + 1));
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].counter, int(2 * i));
    // 11 frames were shown over ten steps, plus one that may be waiting, which makes 12.
    EXPECT_LE(filtered->load(), 12); // only the frames shown (and one waiting) went through the handler
}

TEST_F(FfmpegPlayerTest, rotatedVideoPlaysUpright)
{
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::quadrants;
    spec.rotation = 90;
    // 90x160 is the upright size of a 160x90 picture turned a quarter, and resize fills it
    // exactly.
    player->setVideoOutput(QSize(90, 160), VideoGravity::resize);
    player->insert(itemFor(test::clipPath(spec)));
    ASSERT_TRUE(waitForFrames(1));
    const QImage image = player->currentFrame()->image;
    // The red quarter is at the lower left of the upright picture, as in the asset test.
    EXPECT_GT(image.pixelColor(20, 140).red(), 200);
    EXPECT_LT(image.pixelColor(70, 20).red(), 60);
}

struct CodecCase {
    const char* name;
    ClipSpec::Codec codec;
    const char* container;
};

class FfmpegPlayerCodecTest : public FfmpegPlayerTest, public ::testing::WithParamInterface<CodecCase> {};

TEST_P(FfmpegPlayerCodecTest, playsTheSupportedFormats)
{
    ClipSpec spec;
    spec.codec = GetParam().codec;
    spec.container = QString::fromLatin1(GetParam().container);
    spec.colour = QColor(30, 200, 90);
    player->setVideoOutput(QSize(160, 90), VideoGravity::resizeAspectFill);
    player->insert(itemFor(test::clipPath(spec)));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    clockTo(0.5);
    // Waits for a frame past 0.4 s, so the colour comes from a decoded later frame and not only
    // from the first.
    ASSERT_TRUE(waitFor([&] { return shown.back().position > 0.4; }));
    const QColor centre = player->currentFrame()->image.pixelColor(80, 45);
    EXPECT_NEAR(centre.green(), 200, 10);
}

INSTANTIATE_TEST_SUITE_P(Formats, FfmpegPlayerCodecTest,
                         ::testing::Values(CodecCase{"h264_m4v", ClipSpec::Codec::h264, "m4v"},
                                           CodecCase{"hevc_mp4", ClipSpec::Codec::hevc, "mp4"},
                                           CodecCase{"prores_mov", ClipSpec::Codec::prores, "mov"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sound: a one-second tone played into a recording output.
class FfmpegPlayerSoundTest : public FfmpegPlayerTest {
protected:
    FfmpegPlayerSoundTest()
    {
        // The lambda copies the shared_ptr, so each RecordingAudioOutput it makes writes to the
        // fixture's tape. The tape member is initialised before this body runs.
        makePlayer([tape = tape] { return std::make_unique<RecordingAudioOutput>(tape); });
    }
    QString toneClip()
    {
        ClipSpec spec;
        spec.audio = true;
        spec.seconds = 1;
        return test::clipPath(spec);
    }
    std::size_t recordedFrames()
    {
        std::lock_guard lock(tape->mutex);
        // Samples are stereo and interleaved, so a sample frame is two samples.
        return tape->samples.size() / 2;
    }
    float loudest()
    {
        std::lock_guard lock(tape->mutex);
        float peak = 0;
        for (float sample : tape->samples)
            peak = std::max(peak, std::abs(sample));
        return peak;
    }
    // The frequency of the recorded tone, from the zero crossings of its middle part.
    double toneFrequency()
    {
        std::lock_guard lock(tape->mutex);
        const std::size_t frames = tape->samples.size() / 2;
        int crossings = 0;
        for (std::size_t i = frames / 4 + 1; i < 3 * frames / 4; ++i)
            crossings += (tape->samples[2 * i] >= 0) != (tape->samples[2 * (i - 1)] >= 0);
        // Only the left channel's crossings over the middle half are counted. Two crossings make
        // one cycle. Example: 24000 frames leave 12000 in the middle, which is 0.25 s at 48000 Hz,
        // and 220 crossings give 220 / 2 / 0.25 = 440 Hz.
        return crossings / 2.0 / (double(frames / 2) / AudioOutput::sampleRate);
    }
    // Moves the clock on in small steps up to `seconds`, each time waiting until the sound due by then has
    // been played (`framesPerSecond` sample frames per second of clock time, after `startingAt`).
    void playSoundUntil(double seconds, double framesPerSecond, std::size_t startingAt = 0, double from = 0)
    {
        // Steps of 0.02 s, up to seconds, with 1e-9 allowed for the floating-point sum.
        for (double t = from + 0.02; t <= seconds + 1e-9; t += 0.02) {
            clockTo(t);
            // Sound goes out in pieces of about 1024 sample frames.
            const auto expected = startingAt + std::size_t(std::max(1.0, (t - from) * framesPerSecond - 1100));
            ASSERT_TRUE(waitFor([&] { return recordedFrames() >= expected; }))
                << "at " << t << " got " << recordedFrames() << " of " << expected;
        }
    }
    std::shared_ptr<RecordingAudioOutput::Tape> tape = std::make_shared<RecordingAudioOutput::Tape>();
};

TEST_F(FfmpegPlayerSoundTest, soundFollowsTheClockAtTheRateWithItsPitch)
{
    player->insert(itemFor(toneClip()));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(2);
    // One second of sound played twice as fast lasts half a second, in as many samples.
    playSoundUntil(0.5, 48000);
    ASSERT_TRUE(waitFor([&] { return recordedFrames() >= 23000; })) << recordedFrames();
    // About 24000 frames, within 5%.
    EXPECT_NEAR(double(recordedFrames()), 24000, 1200);
    EXPECT_NEAR(loudest(), 0.125, 0.04); // about the tone's own level (ffmpeg's sine is at 1/8)
    EXPECT_NEAR(toneFrequency(), 440, 15); // the pitch is kept
}

TEST_F(FfmpegPlayerSoundTest, anAssetPreparedToPlayPlaysItsSoundFromTheStart)
{
    const auto asset = engine->makeAsset(toneClip());
    asset->prepareToPlay(QSize(320, 64), VideoGravity::resizeAspectFill);
    background.runAll();
    player->insert(std::make_shared<PlayerItem>(asset));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    playSoundUntil(0.6, 48000);
    // The tone is heard from its first moment, sound read before the player existed included.
    std::lock_guard lock(tape->mutex);
    float openingPeak = 0;
    // The first 2400 sample frames, 0.05 s at 48000 Hz, across both channels.
    for (std::size_t i = 0; i < 2 * 2400 && i < tape->samples.size(); ++i)
        openingPeak = std::max(openingPeak, std::abs(tape->samples[i]));
    EXPECT_NEAR(openingPeak, 0.125, 0.04);
}

TEST_F(FfmpegPlayerSoundTest, volumeScalesAndMuteSilences)
{
    player->setVolume(0.25f);
    player->insert(itemFor(toneClip()));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    playSoundUntil(0.4, 48000);
    // A quarter of the tone's 1/8 level.
    EXPECT_NEAR(loudest(), 0.125 * 0.25, 0.01);

    player->setMuted(true);
    const std::size_t before = recordedFrames();
    for (double t = 0.42; t <= 0.8; t += 0.02) {
        clockTo(t);
        // Runs events for at most 2 ms at each step, without waiting for sound.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    EXPECT_LE(recordedFrames(), before + 2400); // at most what was already on its way
}

TEST_F(FfmpegPlayerSoundTest, pausedPlayerPlaysNoSound)
{
    player->insert(itemFor(toneClip()));
    ASSERT_TRUE(waitForFrames(1));
    // Paused, moving the clock plays nothing. The output change below gives an event to wait for.
    clockTo(0.5);
    player->setVideoOutput(QSize(80, 45), VideoGravity::resize); // a known event to wait for
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(recordedFrames(), 0u);
    player->setRate(1);
    // Counts from now, so playSoundUntil expects sound only from the moment of starting to play.
    start = clock->now();
    playSoundUntil(0.2, 48000);
}

TEST_F(FfmpegPlayerTest, withoutASoundDeviceTheVideoStillPlays)
{
    ClipSpec spec;
    spec.audio = true;
    spec.picture = ClipSpec::Picture::counter;
    spec.size = QSize(320, 64);
    // The fixture's player has no sound output, yet the clip has sound.
    player->insert(itemFor(test::clipPath(spec)));
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    clockTo(0.3 + 1e-4);
    // 0.3 s is frame 9.
    ASSERT_TRUE(waitFor([&] { return shown.back().counter == 9; }));
}

TEST_F(FfmpegPlayerTest, noSoundServerIsNotAnError)
{
    // The server address points at a socket that does not exist, so PulseAudioOutput::open returns
    // null.
    const test::ScopedEnvironmentVariable noServer("PULSE_SERVER", "unix:/nonexistent/driftpane-test/native");
    EXPECT_EQ(PulseAudioOutput::open("Driftpane test"), nullptr);

    // The program's own engine, sound through PulseAudio: the video plays without it.
    engine = std::make_unique<FfmpegMediaEngine>(scheduler, background, clock);
    player = engine->makePlayer();
    // Only the time is recorded, as this clip has no counter to read.
    player->setFrameHandler([this] { shown.push_back({player->currentFrame()->presentationTime.seconds(), 0, {}}); });
    ClipSpec spec;
    spec.audio = true;
    auto item = itemFor(test::clipPath(spec));
    player->insert(item);
    ASSERT_TRUE(waitForFrames(1));
    player->setRate(1);
    clockTo(0.2);
    ASSERT_TRUE(waitFor([&] { return shown.back().position > 0.15; }));
    EXPECT_EQ(item->status(), PlayerItemStatus::readyToPlay);
}

// The files of playing items, changed under them: a copy of a clip in a folder of the test's own.
class FfmpegPlayerChangedFileTest : public FfmpegPlayerTest {
protected:
    QString copyOf(const QString& clip)
    {
        // Each test has its own folder and copies one clip into it under a fixed name.
        const QString path = folder.filePath(QStringLiteral("live.mp4"));
        EXPECT_TRUE(QFile::copy(clip, path));
        return path;
    }
    // The clock moved on by `seconds` in frame steps, with the events of each step taken.
    void runClockFor(double seconds)
    {
        // Steps one frame at a time and takes each step's events, so a worker that keeps waking
        // would be seen.
        const double end = clock->now() + seconds;
        while (clock->now() < end) {
            clock->advance(1 / 30.0);
            QCoreApplication::processEvents();
        }
    }
    // The worker asleep until something changes, and staying so while the clock runs on.
    void expectTheWorkerAsleep()
    {
        // One thread asleep on the clock means the decoding thread is waiting.
        ASSERT_TRUE(waitFor([&] { return clock->sleepingThreads() == 1; })) << "the decoding thread never rests";
        const std::size_t frames = shown.size();
        const std::uint64_t waits = clock->waitsBegun();
        runClockFor(3);
        EXPECT_EQ(clock->sleepingThreads(), 1);
        // Over 3 s in 90 steps, at most two new waits begin and no frame is shown.
        EXPECT_LE(clock->waitsBegun() - waits, 2u) << "woken while nothing changed";
        EXPECT_EQ(shown.size(), frames);
    }

    QTemporaryDir folder;
};

struct UnreadableCase {
    const char* name;
    // Gets the file's old size, so contents of the same length can be made.
    std::function<QByteArray(qint64 size)> newContents;
    const char* message;
};

class FfmpegPlayerUnreadableTest : public FfmpegPlayerChangedFileTest,
                                   public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(FfmpegPlayerUnreadableTest, aLoopingFileThatCanNoLongerBeReadFailsAndItsWorkerRests)
{
    // Far larger than what the demuxer keeps read, so that the change is read.
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::moving;
    spec.size = QSize(1280, 720);
    const QString path = copyOf(test::clipPath(spec));
    auto item = itemFor(path);
    PlayerLooper looper(player, item);
    ASSERT_TRUE(waitForFrames(1));
    playFramesOfA30fpsClip(40); // into the second pass
    // Overwrites the same file in place, so the player's open file sees the new bytes.
    ASSERT_TRUE(test::overwriteInPlace(path, GetParam().newContents(QFileInfo(path).size())));

    runClockFor(2);
    ASSERT_TRUE(waitFor([&] { return item->status() == PlayerItemStatus::failed; }));
    // The message is exact and depends on the kind of change.
    EXPECT_EQ(item->errorMessage(), QString::fromUtf8(GetParam().message));
    EXPECT_GE(statusReports, 2); // opened, then failed
    ASSERT_NO_FATAL_FAILURE(expectTheWorkerAsleep());
    // A failure is not reported as an end.
    EXPECT_TRUE(ended.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FfmpegPlayerUnreadableTest,
    ::testing::Values(UnreadableCase{"overwrittenWithNoise", test::noise, "The video could not be decoded."},
                      UnreadableCase{"truncatedToNothing", [](qint64) { return QByteArray(); },
                                     "The file could not be read."}),
    [](const auto& info) { return std::string(info.param.name); });

struct MovedAwayCase {
    const char* name;
    std::function<void(const QString& path)> change;
};

class FfmpegPlayerMovedAwayTest : public FfmpegPlayerChangedFileTest,
                                  public ::testing::WithParamInterface<MovedAwayCase> {};

TEST_P(FfmpegPlayerMovedAwayTest, aFileDeletedOrReplacedByRenameWhileItPlaysKeepsLooping)
{
    // A 15-frame loop, changed before playing starts.
    const QString path = copyOf(counterClip(0.5));
    auto item = itemFor(path);
    PlayerLooper looper(player, item);
    ASSERT_TRUE(waitForFrames(1));
    GetParam().change(path);
    // The counters wrap at 15, so the player keeps showing the file it opened even though the path
    // now names nothing, or a 60-frame clip.
    playFramesOfTheCounterClip(40); // the clip the player opened, every frame, looping
    EXPECT_EQ(item->status(), PlayerItemStatus::readyToPlay);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FfmpegPlayerMovedAwayTest,
    ::testing::Values(MovedAwayCase{"deleted", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
                      MovedAwayCase{"replacedByRename",
                                    [](const QString& path) {
                                        const QString other = path + QStringLiteral(".new");
                                        // The replacement is a 2 s clip. std::rename puts it over
                                        // the path in one step and returns 0 on success.
                                        ASSERT_TRUE(QFile::copy(counterClip(2), other));
                                        ASSERT_EQ(std::rename(QFile::encodeName(other).constData(),
                                                              QFile::encodeName(path).constData()),
                                                  0);
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

struct OnePictureCase {
    const char* name;
    std::function<QString(const QString& folder)> make;
};

class FfmpegPlayerOnePictureTest : public FfmpegPlayerChangedFileTest,
                                   public ::testing::WithParamInterface<OnePictureCase> {};

TEST_P(FfmpegPlayerOnePictureTest, aLoopOfOnePictureIsShownOnceThenRestsWhileItsClockLoopsOn)
{
    // Either a one-frame clip or a still picture named as a video. Both must be shown once, after
    // which the worker sleeps.
    auto item = itemFor(GetParam().make(folder.path()));
    PlayerLooper looper(player, item);
    player->setRate(1);
    ASSERT_TRUE(waitForFrames(1));
    ASSERT_NO_FATAL_FAILURE(expectTheWorkerAsleep());
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(item->status(), PlayerItemStatus::readyToPlay);

    // The picture standing is drawn again when the output changes.
    player->setVideoOutput(QSize(160, 32), VideoGravity::resizeAspectFill);
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(shown.back().size, QSize(160, 32));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, FfmpegPlayerOnePictureTest,
    ::testing::Values(OnePictureCase{"oneFrameClip", [](const QString&) { return counterClip(1 / 30.0); }},
                      OnePictureCase{"pictureNamedAsAVideo",
                                     [](const QString& folder) {
                                         QImage picture(320, 64, QImage::Format_RGB32);
                                         picture.fill(QColor(30, 120, 200));
                                         const QString path = folder + QStringLiteral("/still.mp4");
                                         // Saved as PNG despite the .mp4 name.
                                         EXPECT_TRUE(picture.save(path, "PNG"));
                                         return path;
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FfmpegPlayerChangedFileTest, aLoopOfOnePictureKeepsItsTimeAndEndsAtTheEndOfItsLoopOnceLoopingStops)
{
    auto item = itemFor(counterClip(1 / 30.0));
    PlayerLooper looper(player, item);
    player->setRate(1);
    ASSERT_TRUE(waitForFrames(1));
    ASSERT_TRUE(waitFor([&] { return clock->sleepingThreads() == 1; }));
    clockTo(1.25);
    // The time wraps every 1/30 s, so 1.25 s is 1.25 mod 1/30 into its loop.
    EXPECT_NEAR(player->currentTime().seconds(), std::fmod(1.25, 1 / 30.0), 1e-3);

    looper.disableLooping(); // the loop the clock is in, from 37/30 s, is its last
    player->setVideoOutput(QSize(160, 32), VideoGravity::resizeAspectFill); // a known event to wait for
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_TRUE(ended.empty()) << "ended before the end of its loop";
    // At 1.25 s the clock is in loop 37, since 1.25 * 30 = 37.5, so the end comes at 38/30 s.
    clockTo(38 / 30.0 + 1e-4);
    ASSERT_TRUE(waitFor([&] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<std::shared_ptr<PlayerItem>>{item});
}

TEST_F(FfmpegPlayerChangedFileTest, aLoopOfTwoPicturesShowsThemInTurn)
{
    player->setRate(1);
    // A 2/30 s clip has two frames, so the counter alternates 0, 1, 0, 1 as k rises.
    PlayerLooper looper(player, itemFor(counterClip(2 / 30.0)));
    ASSERT_TRUE(waitForFrames(1));
    for (int k = 1; k <= 5; ++k) {
        clockTo(k / 30.0 + 1e-4);
        ASSERT_TRUE(waitForFrames(std::size_t(k) + 1)) << "frame " << k;
        EXPECT_EQ(shown.back().counter, k % 2) << k;
    }
}

} // namespace
} // namespace dp::media
