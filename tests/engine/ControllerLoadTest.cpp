/*
 * Tests the controller's load path against fake media assets. Each case builds a fresh
 * ControllerHarness and shapes the asset for a file through media.assetSetup before playing it. It
 * then calls settle so the load and the players' reports run before the controller's published
 * state is checked. Covered are the error text and log line for failed loads, which of two
 * overlapping loads publishes, and how duration and resolution are derived. Also covered are which
 * pause reasons a new load clears, how playlists drop entries that fail, and the size and gravity
 * the first picture is prepared with.
 */
#include "tests/engine/ControllerHarness.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dp;
using test::ControllerHarness;

namespace {
// The one message every failed load of a file named Beach.mov is expected to give. The name
// appears without its extension, inside curly quotes, so the text is read with fromUtf8.
const QString cantPlay = QString::fromUtf8("“Beach” can't be played. Driftpane supports MP4, MOV, M4V videos (H.264, HEVC, ProRes).");
}

TEST(ControllerLoad, EveryFailedLoadStepGivesTheSameMessage)
{
    // Five ways a load can break: the playable-and-duration query fails, the track query fails,
    // the track query succeeds with no video track, the track properties fail, or the asset
    // reports itself not playable with a zero duration.
    const std::vector<std::function<void(media::FakeAsset&)>> failures = {
        [](auto& a) { a.playableAndDuration = media::Result<media::PlayableAndDuration>::failure("broken"); },
        [](auto& a) { a.tracks = media::Result<std::vector<media::VideoTrackInfo>>::failure("no tracks"); },
        [](auto& a) { a.tracks = std::vector<media::VideoTrackInfo>{}; }, // audio only
        [](auto& a) { a.trackPropertiesOverride = media::Result<media::VideoTrackInfo>::failure("no size"); },
        [](auto& a) { a.playableAndDuration = media::PlayableAndDuration{false, media::MediaTime::zero()}; },
    };
    // Every failure gets a harness of its own, so errors and log lines from one case cannot leak
    // into the next.
    for (std::size_t i = 0; i < failures.size(); ++i) {
        ControllerHarness h;
        const QString clip = h.file("Beach.mov");
        // The lambda shapes the fake asset for this path only, so one step of its load fails.
        h.media.assetSetup[clip] = failures[i];
        h.playAndSettle(clip);
        // Streaming i names which entry of failures broke the expectation.
        EXPECT_EQ(h.controller->lastError(), cantPlay) << i;
        EXPECT_FALSE(h.controller->isLoading());
        EXPECT_FALSE(h.controller->isActive());
        // Exactly one log line is expected: the message with its prefix. A load that fails does
        // not log once per step.
        EXPECT_EQ(h.fakes.log.lines(), QStringList{"Driftpane: " + cantPlay});
    }
}

// Both loads are started before settle, so both are pending at once. Only the second may publish,
// and its failure wins even though the first would have succeeded.
TEST(ControllerLoad, OnlyTheLatestOfTwoQuickLoadsPublishes)
{
    ControllerHarness h;
    const QString first = h.file("first.mp4");
    const QString second = h.file("second.mp4");
    h.media.assetSetup[second] = [](auto& a) { a.playableAndDuration = media::Result<media::PlayableAndDuration>::failure("x"); };
    // Two emissions in all, on then off, means starting the second load while the first is pending
    // emits nothing more. The stale first load does not emit its own off either.
    QSignalSpy loading(h.controller.get(), &WallpaperController::isLoadingChanged);
    h.controller->playSingle(first);
    h.controller->playSingle(second);
    h.settle();
    EXPECT_FALSE(h.controller->isActive()) << "the first load's success is stale";
    EXPECT_EQ(h.controller->lastError(), QString::fromUtf8("“second” can't be played. Driftpane supports MP4, MOV, M4V videos (H.264, HEVC, ProRes)."));
    EXPECT_EQ(loading.count(), 2) << "on once, off once, by the second load";
}

TEST(ControllerLoad, DurationAndResolutionAsPublished)
{
    struct Case {
        media::MediaTime duration;
        QSizeF size;
        QTransform transform;
        double expectedDuration;
        const char* resolution;
    };
    // The published resolution is the track's size after its transform, in whole pixels. An
    // indefinite duration publishes 0. The transform (0, 1, -1, 0, …) is a quarter turn, so 1920 ×
    // 1080 reads 1080 × 1920. A zero width gives an empty text. 1279.6 × 719.7 reads 1279 × 719,
    // so fractions are dropped, not rounded. The 600 is the timescale given to fromSeconds.
    const Case cases[] = {
        {media::MediaTime::indefiniteTime(), {1920, 1080}, QTransform(), 0, "1920 × 1080"},
        {media::MediaTime::fromSeconds(12.5, 600), {1920, 1080}, QTransform(0, 1, -1, 0, 1080, 0), 12.5, "1080 × 1920"},
        {media::MediaTime::fromSeconds(3, 600), {0, 1080}, QTransform(), 3, ""},
        {media::MediaTime::fromSeconds(3, 600), {1279.6, 719.7}, QTransform(), 3, "1279 × 719"},
    };
    for (const Case& t : cases) {
        ControllerHarness h;
        const QString clip = h.file("v.mp4");
        // Capturing t by reference is fine here: the harness holding the lambda is destroyed at
        // the end of the same iteration.
        h.media.assetSetup[clip] = [&](media::FakeAsset& a) {
            a.playableAndDuration = media::PlayableAndDuration{true, t.duration};
            a.tracks = std::vector<media::VideoTrackInfo>{{t.size, t.transform, 24}};
        };
        h.playAndSettle(clip);
        EXPECT_EQ(h.controller->currentDuration(), t.expectedDuration);
        EXPECT_EQ(h.controller->videoResolution(), QString::fromUtf8(t.resolution));
    }
}

// After a first load, the reasons are forced and a lock may be added. A second load is expected to
// drop user, finished and schedule, yet keep screenLocked.
TEST(ControllerLoad, ASuccessfulLoadClearsUserAndFinishedButKeepsALockAndTellsObserversEitherWay)
{
    struct Case {
        const char* name;
        PauseReasons held; // besides the lock, when there is one
        bool locked;
        PauseReasons after;
    };
    const Case cases[] = {
        {"userFinishedAndSchedule", PauseReasons{PauseReason::user, PauseReason::finished, PauseReason::schedule}, true,
         PauseReason::screenLocked},
        {"onlyALock", PauseReasons(), true, PauseReason::screenLocked},
        {"nothing", PauseReasons(), false, PauseReasons()},
    };
    for (const Case& t : cases) {
        ControllerHarness h;
        h.playAndSettle(h.file("a.mp4"));
        h.controller->forcePauseReasons(t.held);
        if (t.locked)
            h.events.handlers.screenLocked();
        // The spy is made only after the first load and the forced reasons, so it counts only what
        // the second load emits. The "nothing" case checks that it still emits when no reason
        // changes.
        QSignalSpy reasons(h.controller.get(), &WallpaperController::pauseReasonsChanged);
        h.playAndSettle(h.file("b.mp4"));
        EXPECT_EQ(h.controller->pauseReasons(), t.after) << t.name << ": schedule is off, so it is evaluated away";
        EXPECT_GE(reasons.count(), 1) << t.name << ": observers are told even when neither user nor finished was set";
    }
}

TEST(ControllerLoad, PlaylistFailuresSkipTheFailedEntry)
{
    struct Case {
        int entries;
        int failingIndex;
        int expectedIndex;
        int remaining;
        bool stillPlaylist;
    };
    // Fields are {entries, failingIndex, expectedIndex, remaining, stillPlaylist}. Failing item1
    // of three leaves [item0, item2] at index 1, which is item2. Failing item2 of three leaves
    // [item0, item1] at index 1, which is item1. Failing item0 of two leaves one entry, so
    // playlist mode ends and nothing starts.
    const Case cases[] = {{3, 1, 1, 2, true}, {3, 2, 1, 2, true}, {2, 0, 0, 1, false}};
    for (const Case& t : cases) {
        ControllerHarness h;
        QStringList files;
        for (int i = 0; i < t.entries; ++i)
            files << h.file(QString("item%1.mp4").arg(i));
        h.media.assetSetup[files[t.failingIndex]] = [](auto& a) {
            a.tracks = std::vector<media::VideoTrackInfo>{};
        };
        h.controller->playPlaylist(files);
        h.settle();
        // Index 0 is the entry playPlaylist starts with. A later failing entry is reached by
        // jumping to it once the first load has settled.
        if (t.failingIndex > 0) {
            h.controller->playPlaylistItem(t.failingIndex);
            h.settle();
        }
        EXPECT_EQ(h.controller->playlist().size(), t.remaining) << t.entries << "/" << t.failingIndex;
        EXPECT_FALSE(h.controller->playlist().contains(files[t.failingIndex]));
        EXPECT_EQ(h.controller->isPlaylistMode(), t.stillPlaylist);
        if (t.stillPlaylist) {
            EXPECT_EQ(h.controller->currentPlaylistIndex(), t.expectedIndex);
            // The index and the shortened list must agree: the current URL is the entry now at
            // expectedIndex.
            EXPECT_EQ(h.controller->currentVideoURL(), h.controller->playlist().at(t.expectedIndex));
        } else {
            EXPECT_FALSE(h.controller->isActive()) << "the remaining entry is not started";
        }
    }
}

// Outside a playlist a failed load only sets lastError. The video already playing keeps playing
// and stays the current URL.
TEST(ControllerLoad, AFailureOutsideAPlaylistLeavesThePlayingVideo)
{
    ControllerHarness h;
    const QString good = h.file("good.mp4");
    const QString bad = h.file("Beach.mov");
    h.media.assetSetup[bad] = [](auto& a) { a.tracks = std::vector<media::VideoTrackInfo>{}; };
    h.playAndSettle(good);
    h.playAndSettle(bad);
    EXPECT_EQ(h.controller->currentVideoURL(), good);
    EXPECT_TRUE(h.controller->isActive());
    EXPECT_EQ(h.controller->lastError(), cantPlay);
}

// A reason given to failCurrentItem follows "stopped playing:". With no reason, a fixed decoding
// message is used. Each failure replaces the previous lastError.
TEST(ControllerLoad, ARendererFailureNamesTheVideo)
{
    ControllerHarness h;
    h.playAndSettle(h.file("Ocean.mp4"));
    h.currentPlayer(1)->failCurrentItem(QString("X"));
    h.settle();
    EXPECT_EQ(h.controller->lastError(), QString::fromUtf8("“Ocean” stopped playing: X"));
    h.currentPlayer(1)->failCurrentItem();
    h.settle();
    EXPECT_EQ(h.controller->lastError(), QString::fromUtf8("“Ocean” stopped playing: The video could not be decoded."));
}

TEST(ControllerLoad, AVideoThatStopsPlayingIsLoggedByNameAndAPlaylistGoesOnWithoutIt)
{
    struct Case {
        const char* name;
        int entries; // 1: played on its own
        int expectedRemaining;
        bool movesOn;
    };
    // Alone, nothing is removed and the failed player stays. In a playlist of three, live0 is
    // dropped, two remain, and live1 starts.
    const Case cases[] = {{"alone", 1, 0, false}, {"inAPlaylistOfThree", 3, 2, true}};
    for (const Case& t : cases) {
        ControllerHarness h;
        QStringList files;
        for (int i = 0; i < t.entries; ++i)
            files << h.file(QString("live%1.mp4").arg(i));
        if (t.entries == 1)
            h.controller->playSingle(files.front());
        else
            h.controller->playPlaylist(files);
        h.settle();
        // Revealing first makes the failure hit a video that is on screen, not one still loading.
        h.revealAll();
        const auto failing = h.currentPlayer(1);
        // Lines are counted beforehand so only those the failure adds are compared.
        const qsizetype linesBefore = h.fakes.log.lines().size();

        failing->failCurrentItem(QStringLiteral("The file could not be read."));
        h.settle();
        const QString message = QString::fromUtf8("“live0” stopped playing: The file could not be read.");
        EXPECT_EQ(h.fakes.log.lines().mid(linesBefore), QStringList{"Driftpane: " + message}) << t.name;
        // Shown until the next load, which in a playlist starts at once and clears it, as every load does.
        EXPECT_EQ(h.controller->lastError(), t.movesOn ? QString() : message) << t.name;
        EXPECT_TRUE(h.controller->isActive()) << t.name;
        EXPECT_EQ(h.controller->playlist().size(), t.expectedRemaining) << t.name;
        if (t.movesOn) {
            EXPECT_EQ(h.controller->currentVideoURL(), files.at(1)) << t.name;
            // The next video must get a new player, not the failing one reused, and its looping
            // item must hold the next file.
            ASSERT_NE(h.currentPlayer(1), failing) << t.name << ": the next video gets a player of its own";
            EXPECT_EQ(h.currentPlayer(1)->loopingItem()->asset()->path(), files.at(1)) << t.name;
        } else {
            EXPECT_EQ(h.controller->currentVideoURL(), files.front()) << t.name;
            EXPECT_EQ(h.currentPlayer(1), failing) << t.name << ": its last picture stays";
        }
    }
}

TEST(ControllerLoad, ALoadPreparesTheFirstPictureForTheFirstScreenAtOnce)
{
    ControllerHarness h([](ControllerHarness& before) {
        // The first screen is 1440 × 900 at backing scale 2, so the first picture is prepared at
        // 2880 × 1800 pixels. The second screen plays no part in that size.
        ScreenInfo retina = test::fakeScreen(7, QRect(0, 0, 1440, 900));
        retina.backingScale = 2;
        before.screens.list = {retina, test::fakeScreen(8, QRect(1440, 0, 1920, 1080))};
    });
    h.controller->setVideoFitModeRaw(QStringLiteral("Fit to Screen"));
    const QString clip = h.file("Beach.mov");
    // No settle follows: preparedToPlay must already be set when playSingle returns. Fit to Screen
    // is expected to map to resizeAspect.
    h.controller->playSingle(clip);
    ASSERT_FALSE(h.media.assets.empty());
    const auto& asset = *h.media.assets.back();
    ASSERT_TRUE(asset.preparedToPlay.has_value());
    EXPECT_EQ(asset.preparedToPlay->first, QSize(2880, 1800));
    EXPECT_EQ(asset.preparedToPlay->second, media::VideoGravity::resizeAspect);
}
