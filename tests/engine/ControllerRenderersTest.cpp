/*
 * Drives the wallpaper controller through a harness of fake screens, players, windows and clocks,
 * and checks how it keeps one renderer per display and keeps those renderers in step. Each test
 * builds the harness, optionally setting screens and stored settings before the controller starts.
 * It then plays a file, lets posted work settle, changes a setting, the screen list or a player,
 * and advances fake time. Debounced work is tested right at its edge: screen changes resync 0.4 s
 * after the last change, and composition or loop rebuilds run 0.2 s after the last change. Each is
 * counted by the windows or players the fakes have made.
 */
#include "tests/engine/ControllerHarness.h"

#include <gtest/gtest.h>

using namespace dp;
using test::ControllerHarness;

TEST(ControllerRenderers, DisplaySettingAddsTheSecondScreenAtThePrimarysTime)
{
    // The setup lambda runs before the controller starts, so the second screen and the stored
    // display setting are already in place for the controller's first resync.
    ControllerHarness h([](ControllerHarness& h) {
        h.screens.list = {test::fakeScreen(1), test::fakeScreen(2, QRect(1000, 0, 800, 600))};
        h.fakes.defaults.setBool("applyAllDisplays", false);
    });
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    // With applyAllDisplays off, only screen 1 gets a renderer.
    ASSERT_EQ(h.controller->renderers().size(), 1u);
    EXPECT_TRUE(h.controller->renderers().count(1));

    // The time is 7 s at timescale 600. Turning the setting on must start the new display's player
    // at this time, which shows up as exactly one seek to 7 s.
    h.currentPlayer(1)->setCurrentTime(media::MediaTime::fromSeconds(7, 600));
    h.controller->setApplyAllDisplays(true);
    h.settle();
    ASSERT_EQ(h.controller->renderers().size(), 2u);
    auto second = h.currentPlayer(2);
    ASSERT_TRUE(second);
    ASSERT_EQ(second->seeks.size(), 1u);
    EXPECT_EQ(second->seeks[0].time.seconds(), 7);
}

TEST(ControllerRenderers, UnpluggingADisplayRetiresOnlyItsRenderer)
{
    ControllerHarness h([](ControllerHarness& h) { h.screens.list = {test::fakeScreen(1), test::fakeScreen(2)}; });
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    // The renderer is held before the unplug so it can still be checked after the controller drops
    // it.
    auto gone = h.controller->renderers().at(2);
    auto kept = h.currentPlayer(1);
    h.screens.change({test::fakeScreen(1)});
    // 0.4 s is the screen-change debounce, the shortest wait after which the resync runs.
    h.advance(0.4);
    EXPECT_EQ(h.controller->renderers().size(), 1u);
    EXPECT_TRUE(gone->closed);
    // Retiring a renderer marks it closed, releases its occlusion observer and closes its window.
    EXPECT_FALSE(gone->occlusionObserver);
    EXPECT_TRUE(gone->window->isClosed());
    EXPECT_EQ(h.currentPlayer(1), kept) << "the other display keeps its player";
    EXPECT_EQ(kept->rate(), 1.0f);
}

TEST(ControllerRenderers, TwoScreenChangesGiveOneResync)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    // Changes come at t=0 and t=0.3. The debounce restarts on the second, so the resync is due at
    // t=0.7. After 0.39 more (t=0.69) the one original renderer still stands.
    h.screens.change({test::fakeScreen(1), test::fakeScreen(2)});
    h.advance(0.3);
    h.screens.change({test::fakeScreen(1), test::fakeScreen(2), test::fakeScreen(3)});
    h.advance(0.39);
    EXPECT_EQ(h.controller->renderers().size(), 1u);
    h.advance(0.01);
    EXPECT_EQ(h.controller->renderers().size(), 3u);
    // Had the first change resynced on its own, the windows would have been made twice.
    EXPECT_EQ(h.windows.windows.size(), 3u) << "one resync made each window once";
}

TEST(ControllerRenderers, BrightnessSplitsIntoDimAndExposure)
{
    ControllerHarness h;
    auto& c = *h.controller;
    // Below 1, brightness becomes a dim of 1 − 0.8 = 0.2 with no exposure. Above 1 the dim is 0
    // and the rest goes to exposure, which the test expects to be 0.4 for 1.25.
    c.setWallpaperBrightness(0.8);
    EXPECT_NEAR(c.overlayLook().dim, 0.2, 1e-12);
    EXPECT_EQ(c.effectParams().exposure, 0);
    c.setWallpaperBrightness(1.25);
    EXPECT_EQ(c.overlayLook().dim, 0);
    EXPECT_NEAR(c.effectParams().exposure, 0.4, 1e-12);
    // An unparsable hex leaves the tint black, and a negative blur is clamped to 0.
    c.setTintColorHex("nonsense");
    EXPECT_EQ(c.overlayLook().tint, QColor(Qt::black));
    c.setBlurRadius(-3);
    EXPECT_EQ(c.effectParams().blur, 0);
}

TEST(ControllerRenderers, CompositionNeedChangesRebuildOnceAfterTheDebounce)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    auto& c = *h.controller;
    EXPECT_FALSE(c.compositionActive());
    // Each rebuild makes a new player, so the player count counts rebuilds.
    const auto playersBefore = h.media.players.size();

    // Changes come at t=0, 0.1 and 0.2, and the 0.2 s debounce runs from the last one. So there is
    // nothing at t=0.39 and one rebuild at t=0.4, carrying the last value, 1.2.
    c.setSaturation(1.2);
    h.advance(0.1);
    c.setSaturation(1.3);
    h.advance(0.1);
    c.setSaturation(1.2);
    h.advance(0.19);
    EXPECT_EQ(h.media.players.size(), playersBefore) << "not before 0.2 s after the last change";
    h.advance(0.01);
    EXPECT_EQ(h.media.players.size(), playersBefore + 1) << "one rebuild";
    EXPECT_TRUE(c.compositionActive());
    EXPECT_EQ(c.effectBox()->read().saturation, 1.2);
    auto item = h.currentPlayer(1)->currentItem();
    ASSERT_TRUE(item && item->videoComposition());

    // Still needed: no rebuild; the running composition reads the box. Paused: the frame is rendered again.
    c.setSaturation(1.3);
    h.advance(1);
    EXPECT_EQ(h.media.players.size(), playersBefore + 1);
    EXPECT_EQ(c.effectBox()->read().saturation, 1.3);
    // The composition is kept so the paused change can be shown to swap in a new composition
    // object.
    const auto composition = item->videoComposition();
    c.pause();
    c.setSaturation(1.4);
    EXPECT_NE(item->videoComposition(), composition) << "a copy replaces the paused item's composition";
}

TEST(ControllerRenderers, LookChangesWhileIdleNeverRebuild)
{
    ControllerHarness h;
    // With no video playing, the value only reaches the effect box: no player is made and no work
    // stays queued.
    h.controller->setSaturation(1.2);
    h.advance(1);
    EXPECT_EQ(h.controller->effectBox()->read().saturation, 1.2);
    EXPECT_TRUE(h.media.players.empty());
    EXPECT_EQ(h.fakes.scheduler.pendingWorkCount(), 0);
}

TEST(ControllerRenderers, AStalePlayerTaskDoesNotTouchTheRenderer)
{
    ControllerHarness h;
    // Running the posted main-thread work finishes the loads. The player task then waits on the
    // background queue until runAll.
    h.controller->playSingle(h.file("a.mp4"));
    h.fakes.scheduler.runPosted(); // loads done: renderers exist, player tasks queued off the main thread
    ASSERT_EQ(h.fakes.background.pendingCount(), 1);
    // Starting b.mp4 makes a newer generation, so a.mp4's queued task must leave the renderer
    // alone when it finally runs. Only b.mp4's player is made.
    h.controller->playSingle(h.file("b.mp4")); // a newer generation
    h.fakes.background.runAll();
    h.fakes.scheduler.runPosted();
    h.settle();
    EXPECT_EQ(h.media.players.size(), 1u) << "only the second video's task played";
    EXPECT_EQ(h.controller->currentVideoURL(), h.file("b.mp4"));
}

TEST(ControllerRenderers, TheEndOfANonLoopingVideoPausesEveryDisplay)
{
    ControllerHarness h([](ControllerHarness& h) {
        h.screens.list = {test::fakeScreen(1), test::fakeScreen(2)};
        h.fakes.defaults.setBool("loopPlayback", false);
    });
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    // One display reaching the end pauses every display and sets the Finished status.
    h.currentPlayer(2)->playToEnd();
    h.settle();
    EXPECT_EQ(h.controller->statusText(), QString("Finished"));
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);

    // Turning looping back on clears the finished reason at once. The rebuild that makes looping
    // items follows after the 0.2 s debounce.
    h.controller->setLoopPlayback(true);
    EXPECT_EQ(h.controller->pauseReasons(), PauseReasons());
    h.advance(0.2);
    EXPECT_TRUE(h.currentPlayer(1)->loopingItem()) << "rebuilt looping";
}

TEST(ControllerRenderers, FitModeAndClockReachEveryRenderer)
{
    ControllerHarness h([](ControllerHarness& h) { h.screens.list = {test::fakeScreen(1), test::fakeScreen(2)}; });
    h.playAndSettle(h.file("a.mp4"));
    // The raw "Zoom" is not a name the fit mode maps, so every renderer is expected to get
    // aspect-fill gravity, the same as the default.
    h.controller->setVideoFitModeRaw("Zoom");
    h.controller->setShowOverlayClock(true);
    for (const auto& [id, renderer] : h.controller->renderers()) {
        EXPECT_EQ(renderer->gravity, media::VideoGravity::resizeAspectFill);
        EXPECT_TRUE(renderer->showsClock);
        EXPECT_FALSE(renderer->clockContainer->isHidden());
    }
    // Stretch is set just before the reset, so the reset must visibly bring each renderer back to
    // aspect-fill and hide the clock again.
    h.controller->setVideoFitMode(VideoFitMode::stretch);
    h.controller->resetAllSettings();
    for (const auto& [id, renderer] : h.controller->renderers()) {
        EXPECT_EQ(renderer->gravity, media::VideoGravity::resizeAspectFill);
        EXPECT_TRUE(renderer->clockContainer->isHidden());
    }
}

TEST(ControllerRenderers, AnotherProgramsDesktopOverTheWallpaperPausesItsRendererAndIsToldOncePerRun)
{
    ControllerHarness h([](ControllerHarness& h) {
        h.screens.list = {test::fakeScreen(1), test::fakeScreen(2, QRect(1000, 0, 800, 600))};
        h.fakes.defaults.setBool("applyAllDisplays", true);
        // pauseWhenHidden is off so the controller-wide hidden pause stays out of the picture.
        h.fakes.defaults.setBool("pauseWhenHidden", false);
        // Windows the fakes make report that the named program's desktop is drawn over them, so
        // both renderers start out unseen.
        h.windows.nextWindowDesktopDrawnOver = QStringLiteral("pcmanfm");
    });
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    ASSERT_EQ(h.controller->renderers().size(), 2u);

    const QString text = QStringLiteral("pcmanfm draws its own desktop over the wallpaper, so the live wallpaper "
                                        "can't be seen. Turn off its desktop (icons) to show it.");
    EXPECT_EQ(h.controller->lastError(), text);
    // Both renderers find the desktop drawn over, yet the message is logged only once.
    EXPECT_EQ(h.fakes.log.lines().count(QStringLiteral("Driftpane: ") + text), 1) << "one line for both screens";
    // This pause is kept per renderer, not as a controller pause reason.
    EXPECT_EQ(h.controller->pauseReasons(), PauseReasons()) << "only the renderers that cannot be seen pause";
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);

    // Its desktop turned off on the first screen: that one plays.
    h.windows.windows[0]->setDesktopDrawnOverForTest(std::nullopt);
    EXPECT_EQ(h.currentPlayer(1)->rate(), 1.0f);
    EXPECT_EQ(h.currentPlayer(2)->rate(), 0.0f);

    // Once told, never again in this run, whichever program it is.
    h.controller->setLastError(QString());
    // A new report pauses the renderer again. Because the message was already told once, lastError
    // stays as it was just set.
    h.windows.windows[0]->setDesktopDrawnOverForTest(QString());
    EXPECT_EQ(h.controller->lastError(), QString());
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);
}

TEST(ControllerRenderers, ADesktopNothingNamesIsToldAsAnotherProgram)
{
    // A window reports a drawn-over desktop without a program name; the test expects the generic
    // "Another program" wording.
    ControllerHarness h([](ControllerHarness& h) { h.windows.nextWindowDesktopDrawnOver = QString(); });
    h.playAndSettle(h.file("a.mp4"));
    EXPECT_TRUE(h.controller->lastError().startsWith(QStringLiteral("Another program draws its own desktop")));
}
