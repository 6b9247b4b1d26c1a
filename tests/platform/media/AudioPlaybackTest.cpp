#include "platform/media/AudioPlayback.h"
#include "platform/media/ManualPlaybackClock.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace dp::media::ffmpeg {
namespace {

// A sound server: the outputs opened on it keep what they are given while it is up and refuse it once it is down.
struct FakeServer {
    std::mutex mutex;
    bool up = true;
    int opens = 0;  // outputs asked for, given or not
    int closes = 0; // outputs let go
    std::size_t heard = 0; // sample frames taken
};

class FakeServerOutput final : public AudioOutput {
public:
    explicit FakeServerOutput(std::shared_ptr<FakeServer> server) : server_(std::move(server)) {}
    ~FakeServerOutput() override
    {
        std::lock_guard lock(server_->mutex);
        ++server_->closes;
    }
    bool write(const float*, int frames) override
    {
        std::lock_guard lock(server_->mutex);
        if (server_->up)
            server_->heard += std::size_t(frames);
        return server_->up;
    }
    double latency() override { return 0; }
    void flush() override {}

private:
    std::shared_ptr<FakeServer> server_;
};

// The player as the sound thread sees it: a timeline that runs with the clock while playing. A read can be held
// after it has looked at the player, for as long as the test likes: the moment between the sound thread's look
// and its wait.
struct FakePlayer {
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false;
    double start = 0; // the clock's time at position 0
    bool holdNextRead = false;
    bool holding = false;
    int reads = 0; // looks the sound thread took at the player
};

class AudioPlaybackTest : public ::testing::Test {
protected:
    ~AudioPlaybackTest() override { playback.reset(); }

    std::unique_ptr<AudioOutput> open()
    {
        std::lock_guard lock(server->mutex);
        ++server->opens;
        return server->up ? std::make_unique<FakeServerOutput>(server) : nullptr;
    }
    void startPlayback(bool running)
    {
        player.running = running;
        player.start = clock.now();
        auto output = open();
        playback = std::make_unique<AudioPlayback>(std::move(output), [this] { return open(); }, clock,
                                                   [this] { return read(); });
    }
    AudioClockState read()
    {
        std::unique_lock lock(player.mutex);
        ++player.reads;
        AudioClockState state;
        state.running = player.running;
        state.rate = 1;
        state.position = clock.now() - player.start;
        if (std::exchange(player.holdNextRead, false)) {
            player.holding = true;
            player.changed.notify_all();
            player.changed.wait(lock, [&] { return !player.holding; });
        }
        return state;
    }
    // `seconds` of sound from `position` on, in pieces of a tenth of a second.
    void push(double position, double seconds)
    {
        std::vector<AudioChunk> chunks;
        for (double at = position; at < position + seconds - 1e-9; at += 0.1) {
            AudioChunk chunk;
            chunk.position = at;
            chunk.span = 0.1;
            chunk.samples.assign(std::size_t(AudioOutput::sampleRate / 10 * AudioOutput::channels), 0.25f);
            chunks.push_back(std::move(chunk));
        }
        playback->push(chunks);
    }
    template <typename T>
    T onServer(T FakeServer::*field)
    {
        std::lock_guard lock(server->mutex);
        return (*server).*field;
    }
    bool waitForServer(const std::function<bool(const FakeServer&)>& condition)
    {
        return test::waitUntil([&] {
            std::lock_guard lock(server->mutex);
            return condition(*server);
        });
    }
    void clockTo(double seconds) { clock.advance(player.start + seconds - clock.now()); }
    // Waits until the sound thread has gone once more through everything it does, at the clock's time now: it
    // looks at the player at the start of each round, so the second look from now on ends a whole round.
    bool waitForARound()
    {
        int seen = 0;
        {
            std::lock_guard lock(player.mutex);
            seen = player.reads;
        }
        return test::waitUntil([&] {
            std::lock_guard lock(player.mutex);
            return player.reads >= seen + 2;
        });
    }

    ManualPlaybackClock clock;
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    FakePlayer player;
    std::unique_ptr<AudioPlayback> playback;
};

TEST_F(AudioPlaybackTest, APlayThatComesWhileTheSoundThreadLooksAtThePausedPlayerIsNotMissed)
{
    startPlayback(false);
    {
        std::lock_guard lock(player.mutex);
        player.holdNextRead = true;
    }
    push(0, 1);
    {
        std::unique_lock lock(player.mutex);
        ASSERT_TRUE(player.changed.wait_for(lock, std::chrono::seconds(20), [&] { return player.holding; }));
        // It has seen the player paused; now the player plays and says so, before the thread goes on to wait.
        player.running = true;
    }
    playback->wake();
    {
        std::lock_guard lock(player.mutex);
        player.holding = false;
    }
    player.changed.notify_all();
    EXPECT_TRUE(waitForServer([](const FakeServer& s) { return s.heard > 0; })) << "the sound never started";
}

TEST_F(AudioPlaybackTest, ALostServerIsLetGoAndAskedForAgainOnceASecondUntilItIsBack)
{
    startPlayback(true);
    push(0, 4);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.heard > 0; }));
    {
        std::lock_guard lock(server->mutex);
        server->up = false;
    }
    clockTo(0.1); // the next piece is due and refused
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.closes == 1; })) << "the dead output is kept";
    EXPECT_EQ(onServer(&FakeServer::opens), 1);

    clockTo(1.05);
    clockTo(1.15);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.opens == 2; })) << "no new output after a second";
    clockTo(1.6);
    {
        std::lock_guard lock(server->mutex);
        server->up = true;
        server->heard = 0;
    }
    clockTo(2.2);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.heard > 0; })) << "the sound did not come back";
    EXPECT_EQ(onServer(&FakeServer::opens), 3) << "asked more often than once a second";
    // What passed while there was no server is not played late.
    EXPECT_LE(onServer(&FakeServer::heard), std::size_t(0.2 * AudioOutput::sampleRate));
}

TEST_F(AudioPlaybackTest, APausedPlayerWithoutAServerAsksForOneAsSoonAsItPlaysAgain)
{
    startPlayback(true);
    push(0, 1);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.heard > 0; }));
    {
        std::lock_guard lock(server->mutex);
        server->up = false;
    }
    clockTo(0.1);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.closes == 1; }));
    {
        std::lock_guard lock(player.mutex);
        player.running = false; // paused from 0.1 on
        player.start += 5;
    }
    playback->wake();
    clockTo(0.1); // five seconds later, paused all along
    {
        std::lock_guard lock(server->mutex);
        server->up = true;
    }
    {
        std::lock_guard lock(player.mutex);
        player.running = true;
    }
    playback->wake();
    clockTo(0.3);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.heard > 4800; })) << "the sound did not come back";
    EXPECT_EQ(onServer(&FakeServer::opens), 2);
}

TEST_F(AudioPlaybackTest, APlayerThatFoundNoServerAsksAgainOnceASecondUntilOneAnswers)
{
    {
        std::lock_guard lock(server->mutex);
        server->up = false; // the sound server starts later at login
    }
    startPlayback(true);
    push(0, 4);
    clockTo(0.9);
    ASSERT_TRUE(waitForARound());
    EXPECT_EQ(onServer(&FakeServer::opens), 1) << "asked again before a second had passed";

    clockTo(1.05);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.opens == 2; })) << "not asked again after a second";
    {
        std::lock_guard lock(server->mutex);
        server->up = true;
    }
    clockTo(1.9);
    ASSERT_TRUE(waitForARound());
    EXPECT_EQ(onServer(&FakeServer::opens), 2) << "asked more often than once a second";

    clockTo(2.1);
    ASSERT_TRUE(waitForServer([](const FakeServer& s) { return s.heard > 0; })) << "the sound never started";
    EXPECT_EQ(onServer(&FakeServer::opens), 3);
    // What passed while there was no server is not played late.
    EXPECT_LE(onServer(&FakeServer::heard), std::size_t(0.2 * AudioOutput::sampleRate));
}

} // namespace
} // namespace dp::media::ffmpeg
