/*
 * Unit tests of the controller's automations, run through ControllerHarness with fakes for local
 * time, stored defaults, the timer scheduler, power and lock events, idle time, animations and
 * media players. Settings a test needs are put into the fake defaults inside the harness's setup
 * lambda, which runs before the controller reads them. `h.advance` moves fake time so that
 * scheduled timers fire, and `h.settle` lets pending work finish. Results are read back through
 * pause reasons, the status text, a player's rate, the renderer's dim layer and the scheduler's
 * active timers.
 */
#include "tests/engine/ControllerHarness.h"

#include <gtest/gtest.h>

using namespace dp;
using test::ControllerHarness;

namespace {
// Tests only the schedule flag, so other pause reasons active at the same time don't change the
// answer.
bool pausedBySchedule(const ControllerHarness& h)
{
    return h.controller->pauseReasons().testFlag(PauseReason::schedule);
}
} // namespace

TEST(ControllerAutomation, ScheduleWindows)
{
    // One row: the schedule's start and end hours, the local time to set, and whether the schedule
    // should pause there.
    struct Case {
        qint64 start;
        qint64 end;
        int hour;
        int minute;
        bool paused;
    };
    // As the rows show, the window plays from its start hour up to but not including its end hour:
    // 9–22 plays at 21:59 and 9:00 but pauses at 22:00 and 8:59. A window with start after end,
    // such as 22–6, wraps past midnight. Equal hours (8–8) never pause, an end of 24 still plays
    // at 23:30, and a start of 30 plays at 21:00 and pauses at 22:00.
    const Case cases[] = {
        {9, 22, 21, 59, false}, {9, 22, 22, 0, true},  {9, 22, 9, 0, false},  {9, 22, 8, 59, true},
        {22, 6, 23, 0, false},  {22, 6, 5, 59, false}, {22, 6, 6, 0, true},   {22, 6, 21, 59, true},
        {8, 8, 3, 0, false},    {8, 8, 8, 0, false},   {9, 24, 23, 30, false}, {30, 22, 21, 0, false},
        {30, 22, 22, 0, true},
    };
    for (const Case& t : cases) {
        // A new harness for each row, because the schedule settings must be in the defaults before
        // the controller is built.
        ControllerHarness h([&](ControllerHarness& h) {
            h.setLocalTime(t.hour, t.minute);
            h.fakes.defaults.setBool("scheduleEnabled", true);
            h.fakes.defaults.setInteger("scheduleStartHour", t.start);
            h.fakes.defaults.setInteger("scheduleEndHour", t.end);
        });
        EXPECT_EQ(pausedBySchedule(h), t.paused) << t.start << "-" << t.end << " at " << t.hour << ":" << t.minute;
    }
}

TEST(ControllerAutomation, TheScheduleTickPausesAndResumesOnTime)
{
    ControllerHarness h([](ControllerHarness& h) {
        // Ten seconds before 22:00, so the single 30 s advance below crosses into an hour that the
        // schedule pauses.
        h.setLocalTime(21, 59, 50);
        h.fakes.defaults.setBool("scheduleEnabled", true);
    });
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    EXPECT_EQ(h.controller->statusText(), QString("Playing"));
    h.advance(30);
    EXPECT_EQ(h.controller->statusText(), QString("Paused by schedule"));
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);

    // Resuming clears the schedule reason only until the next tick, 30 s later, puts it back.
    h.controller->resume();
    EXPECT_FALSE(pausedBySchedule(h)) << "resume lifts it until the next tick";
    h.advance(30);
    EXPECT_TRUE(pausedBySchedule(h));

    // Turning the schedule off must clear the pause at once, set the player's rate back to 1, and
    // leave the fake scheduler with no active timers.
    h.controller->setScheduleEnabled(false);
    EXPECT_FALSE(pausedBySchedule(h)) << "disabling clears it at once";
    EXPECT_EQ(h.currentPlayer(1)->rate(), 1.0f);
    EXPECT_TRUE(h.fakes.scheduler.activeTimers().empty());
}

TEST(ControllerAutomation, BatteryAndLowPowerFollowTheirSettings)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    auto& c = *h.controller;
    // On battery with pauseOnBattery off there is no pause; switching the setting on then pauses
    // at once, with no settle needed.
    h.events.setPowerSource(PowerStatus::batteryPower);
    h.settle();
    EXPECT_EQ(c.pauseReasons(), PauseReasons()) << "pauseOnBattery is off";
    c.setPauseOnBattery(true);
    EXPECT_EQ(c.pauseReasons(), PauseReason::onBattery);
    EXPECT_EQ(c.statusText(), QString("Paused on battery"));
    h.events.setPowerSource(PowerStatus::acPower);
    h.settle();
    EXPECT_EQ(c.pauseReasons(), PauseReasons());

    // Low power mode pauses even though this test never sets pauseOnLowPower, because that setting
    // is on by default.
    h.events.setLowPowerMode(true);
    h.settle();
    EXPECT_EQ(c.pauseReasons(), PauseReason::lowPower) << "pauseOnLowPower is on by default";
    c.setPauseOnLowPower(false);
    EXPECT_EQ(c.pauseReasons(), PauseReasons());
}

TEST(ControllerAutomation, UnlockRecoversFailedPlayersAfterOneSecond)
{
    ControllerHarness h;
    h.playAndSettle(h.file("a.mp4"));
    h.revealAll();
    auto& c = *h.controller;
    h.events.handlers.screenLocked();
    EXPECT_EQ(c.pauseReasons(), PauseReason::screenLocked);
    EXPECT_EQ(h.currentPlayer(1)->rate(), 0.0f);

    // The player fails while the screen is locked. The player count is taken before unlocking, so
    // the rebuild shows up as exactly one more player: none after 0.99 s, one after 1.00 s.
    h.currentPlayer(1)->failCurrentItem();
    const auto players = h.media.players.size();
    h.events.handlers.screenUnlocked();
    EXPECT_EQ(c.pauseReasons(), PauseReasons());
    h.advance(0.99);
    EXPECT_EQ(h.media.players.size(), players);
    h.advance(0.01);
    EXPECT_EQ(h.media.players.size(), players + 1) << "the failed player is rebuilt";

    // A healthy player is left alone.
    h.revealAll();
    // A second lock and unlock with a working player must add no player.
    h.events.handlers.screenLocked();
    h.events.handlers.screenUnlocked();
    h.advance(1);
    EXPECT_EQ(h.media.players.size(), players + 1);
}

TEST(ControllerAutomation, IdleDimmingAfterTheDelay)
{
    ControllerHarness h([](ControllerHarness& h) { h.fakes.defaults.setBool("idleDim", true); });
    h.playAndSettle(h.file("a.mp4"));
    auto renderer = h.controller->renderers().at(1);
    // An idle time of 60 s is not strictly more than the delay, so the 3 s check leaves the
    // wallpaper undimmed; at 61 s it dims. The target opacity is 0.6, reached over 1.4 s, so after
    // 0.7 s the presented opacity is 0.3.
    h.idle.seconds = 60;
    h.advance(3);
    EXPECT_FALSE(renderer->idleDimmed) << "not strictly more than the delay";
    h.idle.seconds = 61;
    h.advance(3);
    EXPECT_TRUE(renderer->idleDimmed);
    EXPECT_FLOAT_EQ(renderer->dimLayer->opacity(), 0.6f);
    h.animations.advance(0.7);
    EXPECT_NEAR(renderer->dimLayer->presentationOpacity(), 0.3, 1e-6) << "half way after half of 1.4 s";
    h.animations.advance(0.7);
    EXPECT_NEAR(renderer->dimLayer->presentationOpacity(), 0.6, 1e-6);

    // An idle time of 0 s, meaning fresh input, undims on the next check.
    h.idle.seconds = 0;
    h.advance(3);
    EXPECT_FALSE(renderer->idleDimmed);
    h.idle.seconds = 100;
    h.advance(3);
    ASSERT_TRUE(renderer->idleDimmed);
    h.controller->setIdleDim(false);
    EXPECT_FALSE(renderer->idleDimmed) << "turning it off undims at once";
    EXPECT_FLOAT_EQ(renderer->dimLayer->opacity(), 0.0f);
}

TEST(ControllerAutomation, TheClockTimerFirstFiresAtTheNextMinute)
{
    ControllerHarness h([](ControllerHarness& h) {
        // At 10:15:42 the 60 s clock timer, with a tolerance of 0.2, is set to fire first at
        // 10:16:00, 18 s later, rather than a full minute after the start; turnOff removes every
        // timer.
        h.setLocalTime(10, 15, 42);
        h.fakes.defaults.setBool("showOverlayClock", true);
    });
    h.playAndSettle(h.file("a.mp4"));
    const auto timers = h.fakes.scheduler.activeTimers();
    const auto clock = std::find_if(timers.begin(), timers.end(), [](const auto& t) { return t.interval == 60; });
    ASSERT_NE(clock, timers.end());
    EXPECT_EQ(clock->tolerance, 0.2);
    EXPECT_EQ(clock->nextFire.toDateTime().time(), QTime(10, 16, 0));
    h.controller->turnOff(false, 0);
    EXPECT_TRUE(h.fakes.scheduler.activeTimers().empty());
}

TEST(ControllerAutomation, PlaylistIntervalsHaveAOneMinuteFloorAndRestartOnAManualStep)
{
    struct Case {
        double minutes;
        double interval;
    };
    // Minutes become an interval in seconds with a floor of 60: 0.5 gives 60, 30 gives 1800, and
    // both −4 and NaN give 60. Each case has one timer with a tolerance of 5 s.
    for (const Case& t : {Case{0.5, 60}, Case{30, 1800}, Case{-4, 60}, Case{std::nan(""), 60}}) {
        ControllerHarness h([&](ControllerHarness& h) { h.fakes.defaults.setDouble("playlistIntervalMinutes", t.minutes); });
        h.controller->playPlaylist({h.file("1.mp4"), h.file("2.mp4"), h.file("3.mp4")});
        h.settle();
        ASSERT_EQ(h.fakes.scheduler.activeTimers().size(), 1u);
        EXPECT_EQ(h.fakes.scheduler.activeTimers()[0].interval, t.interval) << t.minutes;
        EXPECT_EQ(h.fakes.scheduler.activeTimers()[0].tolerance, 5);
    }

    ControllerHarness h;
    // A 1 minute interval. A manual step at 50 s goes to index 1. Another 50 s gives no advance,
    // since the timer restarted at the step, but 10 s more reaches 60 s and moves to index 2.
    // While paused, 120 s gives no advance.
    h.controller->setPlaylistIntervalMinutes(1);
    h.controller->playPlaylist({h.file("1.mp4"), h.file("2.mp4"), h.file("3.mp4")});
    h.settle();
    h.revealAll();
    h.advance(50);
    h.controller->nextItem();
    h.settle();
    EXPECT_EQ(h.controller->currentPlaylistIndex(), 1);
    h.revealAll();
    h.advance(50);
    EXPECT_EQ(h.controller->currentPlaylistIndex(), 1) << "the manual step restarted the interval";
    h.advance(10);
    EXPECT_EQ(h.controller->currentPlaylistIndex(), 2);
    h.revealAll();
    h.controller->pause();
    h.advance(120);
    EXPECT_EQ(h.controller->currentPlaylistIndex(), 2) << "no advance while paused";
}

TEST(ControllerAutomation, MatchingTheLockScreenAsksTheStoreForAStill)
{
    ControllerHarness h;
    h.controller->setMatchLockScreen(true);
    // The store's generation counts still requests: none while nothing plays, then one more for
    // each switch on or off while a wallpaper plays.
    EXPECT_EQ(h.store->generation(), 0) << "idle: nothing to match";
    h.controller->setMatchLockScreen(false);

    h.playAndSettle(h.file("a.mp4"));
    const int before = h.store->generation();
    h.controller->setMatchLockScreen(true);
    EXPECT_EQ(h.store->generation(), before + 1);
    h.controller->setMatchLockScreen(false);
    EXPECT_EQ(h.store->generation(), before + 2) << "turning it off restores the pictures";
}
