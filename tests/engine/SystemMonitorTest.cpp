/*
 * Checks SystemMonitor against a FakeSystemEvents source and a ManualScheduler, so the test fires
 * every notification by hand and posted work runs only at runPosted. The fixture passes the fake
 * both as the event provider and as the only source. It records each onChange and onResume call in
 * order as a string, and flags() reads all five states in one value. Lock, sleep and session
 * notifications call back at once, while power notifications go through a posted refresh first.
 */
#include "engine/SystemMonitor.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/system/FakeSystemEvents.h"

#include <gtest/gtest.h>

#include <memory>

namespace dp {
namespace {

// A snapshot of the five monitor states as one comparable value. The defaults are what a freshly
// started monitor on mains power should report: unlocked, awake, session active, not on battery,
// no low power mode.
struct Flags {
    bool locked = false;
    bool asleep = false;
    bool sessionActive = true;
    bool onBattery = false;
    bool lowPower = false;
    // The defaulted equality lets EXPECT_EQ compare all five fields at once, and operator<< lets
    // gtest print both sides when they differ.
    friend bool operator==(const Flags&, const Flags&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Flags& f)
    {
        return out << "{locked " << f.locked << ", asleep " << f.asleep << ", session " << f.sessionActive
                   << ", battery " << f.onBattery << ", lowPower " << f.lowPower << '}';
    }
};

class SystemMonitorTest : public ::testing::Test {
protected:
    // Replaces any earlier monitor, so a table loop can call it once per case to get a fresh
    // state. It does not clear calls, which is why the loops clear it themselves after setting up.
    void makeMonitor()
    {
        // The same fake is passed as the events object and as the single entry of the source list,
        // so its handlers and its state reads both reach this monitor.
        monitor = std::make_unique<SystemMonitor>(scheduler, events, std::vector<SystemEventSource*>{&events});
        monitor->onChange = [this] { calls.push_back("change"); };
        monitor->onResume = [this] { calls.push_back("resume"); };
    }
    void startMonitor()
    {
        makeMonitor();
        monitor->start();
    }
    // The values are listed in the order of Flags' fields, because the braces fill the aggregate
    // by position.
    Flags flags() const
    {
        return {monitor->isScreenLocked(), monitor->isDisplayAsleep(), monitor->isSessionActive(),
                monitor->isOnBattery(), monitor->isLowPowerMode()};
    }

    ManualScheduler scheduler;
    FakeSystemEvents events;
    std::unique_ptr<SystemMonitor> monitor;
    // Every callback in the order it happened, across all monitors made in one test.
    std::vector<std::string> calls;
};

TEST_F(SystemMonitorTest, startsOnMainsWithEverythingClearAndCallsNothing)
{
    startMonitor();
    // Runs whatever start() posted. Because the fake starts on mains with nothing set, the refresh
    // finds no change and no callback follows.
    scheduler.runPosted();
    EXPECT_EQ(flags(), Flags{});
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(monitor->isStarted());
}

TEST_F(SystemMonitorTest, startRunsOnceAndSourcesGetEveryHandler)
{
    startMonitor();
    // A second start() must not start the source again, so startCount stays at 1.
    monitor->start();
    EXPECT_EQ(events.startCount, 1);
    const auto& h = events.handlers;
    EXPECT_TRUE(h.screenLocked && h.screenUnlocked && h.displaySlept && h.displayWoke && h.systemWillSleep
                && h.systemDidWake && h.sessionResigned && h.sessionBecameActive && h.powerStateChanged
                && h.powerSourcesChanged);
}

TEST_F(SystemMonitorTest, readsLowPowerModeAtConstructionAndBatteryAtStart)
{
    events.lowPowerMode = true;
    makeMonitor();
    // Low power mode is set before construction and cleared just after it. Battery power is set
    // before start(). Together these show which read happens where.
    events.lowPowerMode = false; // a later change without a notification is not seen
    events.powerSourceType = PowerStatus::batteryPower;
    EXPECT_FALSE(monitor->isOnBattery());
    monitor->start();
    scheduler.runPosted();
    EXPECT_TRUE(monitor->isLowPowerMode());
    EXPECT_TRUE(monitor->isOnBattery());
    // The readings taken at construction and at start set the flags without calling onChange.
    EXPECT_TRUE(calls.empty());
}

using Handler = std::function<void()> SystemEventHandlers::*;

// Each case first reaches its starting state through the handlers, then clears calls, then fires
// one handler. Only that handler's callbacks and resulting flags are checked. For example,
// "machine woke" starts from allSet (locked, asleep, session resigned) and clears only asleep,
// giving {locked, awake, session inactive} with change then resume.
TEST_F(SystemMonitorTest, handlersSetTheirFlagAndCallChangeThenResume)
{
    struct Case {
        const char* name;
        std::vector<Handler> before; // reaching the state before through the handlers themselves
        Handler handler;
        Flags after;
        bool resumes;
    };
    // Three handlers that together set locked, machine sleep and a resigned session. They are the
    // starting state for the cases that end a pause.
    const std::vector<Handler> allSet{&SystemEventHandlers::screenLocked, &SystemEventHandlers::systemWillSleep,
                                      &SystemEventHandlers::sessionResigned};
    const Case cases[] = {
        {"locked", {}, &SystemEventHandlers::screenLocked, {.locked = true}, false},
        {"unlocked ends the machine's sleep", allSet, &SystemEventHandlers::screenUnlocked, {false, false, false},
         true},
        {"display slept", {}, &SystemEventHandlers::displaySlept, {.asleep = true}, false},
        {"display woke", {&SystemEventHandlers::displaySlept}, &SystemEventHandlers::displayWoke, {}, true},
        {"machine going to sleep", {}, &SystemEventHandlers::systemWillSleep, {.asleep = true}, false},
        {"machine woke", allSet, &SystemEventHandlers::systemDidWake, {true, false, false}, true},
        {"session resigned", {}, &SystemEventHandlers::sessionResigned, {.sessionActive = false}, false},
        {"session active", allSet, &SystemEventHandlers::sessionBecameActive, {true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMonitor();
        // A pointer to a std::function member, applied to the fake's handler set and called.
        for (const Handler before : c.before)
            (events.handlers.*before)();
        calls.clear();

        (events.handlers.*(c.handler))();
        EXPECT_EQ(flags(), c.after);
        // Only the handlers that end a pause (unlocked, display woke, machine woke, session
        // active) add "resume", and it always comes after "change".
        const std::vector<std::string> expected =
            c.resumes ? std::vector<std::string>{"change", "resume"} : std::vector<std::string>{"change"};
        EXPECT_EQ(calls, expected);
    }
}

// Asleep is true while either the machine sleep (willSleep and didWake) or the display blank
// (slept and woke) is set, and each wake clears only its own half. Unlocking clears the machine
// half: "unlocked with the displays still blanked" stays asleep until show, but "unlocked after a
// sleep whose wake was missed" wakes at once.
TEST_F(SystemMonitorTest, theDisplayIsAsleepWhileTheMachineOrTheBlankedDisplaysSaySo)
{
    const Handler blank = &SystemEventHandlers::displaySlept;
    const Handler show = &SystemEventHandlers::displayWoke;
    const Handler sleep = &SystemEventHandlers::systemWillSleep;
    const Handler wake = &SystemEventHandlers::systemDidWake;
    const Handler unlock = &SystemEventHandlers::screenUnlocked;
    struct Case {
        const char* name;
        std::vector<std::pair<Handler, bool>> steps; // a handler, and asleep after it
    };
    const Case cases[] = {
        {"woken from suspend with the displays still blanked",
         {{blank, true}, {sleep, true}, {wake, true}, {show, false}}},
        {"displays shown again while the machine goes to sleep", {{sleep, true}, {blank, true}, {show, true},
                                                                  {wake, false}}},
        {"unlocked with the displays still blanked", {{blank, true}, {unlock, true}, {show, false}}},
        {"unlocked after a sleep whose wake was missed", {{sleep, true}, {unlock, false}}},
        {"each source's wake twice", {{blank, true}, {sleep, true}, {show, true}, {show, true}, {wake, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMonitor();
        int step = 0;
        for (const auto& [handler, asleep] : c.steps) {
            (events.handlers.*handler)();
            // Numbers the steps from 0 in the failure message, so the step that went wrong can be
            // found in the list.
            EXPECT_EQ(monitor->isDisplayAsleep(), asleep) << "step " << step++;
        }
    }
}

// Nothing is deduplicated. Each displayWoke gives change then resume, and each screenLocked gives
// change, even though the second call of each leaves the state as it was.
TEST_F(SystemMonitorTest, repeatedNotificationsCallAgainEvenWithoutAChange)
{
    startMonitor();
    events.handlers.displayWoke();
    events.handlers.displayWoke();
    events.handlers.screenLocked();
    events.handlers.screenLocked();
    EXPECT_EQ(calls, (std::vector<std::string>{"change", "resume", "change", "resume", "change", "change"}));
}

// A power-source notification only posts a refresh. Once it runs, onChange follows only when
// isOnBattery actually flips. Only the battery string counts as battery, so a source that is gone,
// or of another kind such as "UPS Power", reads as not on battery.
TEST_F(SystemMonitorTest, batteryChangesCallOnlyOnARealChangeAfterThePost)
{
    struct Case {
        const char* name;
        std::optional<QString> before;
        std::optional<QString> after;
        bool onBatteryAfter;
        bool changes;
    };
    const Case cases[] = {
        {"unplugged", PowerStatus::acPower, PowerStatus::batteryPower, true, true},
        {"plugged in", PowerStatus::batteryPower, PowerStatus::acPower, false, true},
        {"still on mains", PowerStatus::acPower, PowerStatus::acPower, false, false},
        {"still on battery", PowerStatus::batteryPower, PowerStatus::batteryPower, true, false},
        {"source gone while on battery", PowerStatus::batteryPower, std::nullopt, false, true},
        {"source gone while on mains", PowerStatus::acPower, std::nullopt, false, false},
        {"another kind of source", PowerStatus::acPower, QStringLiteral("UPS Power"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before startMonitor so that the reading taken at start sees c.before as the state to
        // compare against.
        events.powerSourceType = c.before;
        startMonitor();
        calls.clear();
        events.setPowerSource(c.after);
        EXPECT_TRUE(calls.empty()) << "the refresh runs later, on the main queue";
        scheduler.runPosted();
        EXPECT_EQ(monitor->isOnBattery(), c.onBatteryAfter);
        EXPECT_EQ(calls, c.changes ? std::vector<std::string>{"change"} : std::vector<std::string>{});
    }
}

// Unlike battery changes, the posted low power refresh calls onChange even when the value is
// unchanged, as the second notification shows.
TEST_F(SystemMonitorTest, lowPowerNotificationAlwaysCallsChangeAfterThePost)
{
    startMonitor();
    events.setLowPowerMode(true);
    EXPECT_FALSE(monitor->isLowPowerMode());
    EXPECT_TRUE(calls.empty());
    scheduler.runPosted();
    EXPECT_TRUE(monitor->isLowPowerMode());
    EXPECT_EQ(calls, std::vector<std::string>{"change"});

    events.setLowPowerMode(true); // unchanged
    scheduler.runPosted();
    EXPECT_EQ(calls, (std::vector<std::string>{"change", "change"}));
    EXPECT_EQ(flags(), Flags{.lowPower = true});
}

// Empty callbacks are allowed. The handlers and the posted refresh still update the flags.
TEST_F(SystemMonitorTest, withoutCallbacksTheFlagsStillChange)
{
    startMonitor();
    monitor->onChange = nullptr;
    monitor->onResume = nullptr;
    events.handlers.screenLocked();
    events.setPowerSource(PowerStatus::batteryPower);
    scheduler.runPosted();
    EXPECT_TRUE(monitor->isScreenLocked());
    EXPECT_TRUE(monitor->isOnBattery());
}

// Refreshes posted before the monitor is destroyed, and handlers fired after it, must produce no
// callbacks once the monitor is gone.
TEST_F(SystemMonitorTest, nothingRunsOnceTheMonitorIsGone)
{
    startMonitor();
    events.setPowerSource(PowerStatus::batteryPower);
    events.setLowPowerMode(true);
    monitor.reset();
    scheduler.runPosted();
    events.handlers.screenLocked();
    EXPECT_TRUE(calls.empty());
}

} // namespace
} // namespace dp
