/*
 * Tests X screen saver events and idle time against a private Xvfb display. forceScreenSaver
 * blanks or shows the screens from a separate xcb client, as a locker or DPMS does, and the
 * monitor's display-asleep flag must follow, resuming only when the screens show again.
 * FakeSystemEvents supplies power status and, in one test, stands in for logind's sleep, wake and
 * unlock.
 */
#include "engine/SystemMonitor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/system/FakeSystemEvents.h"
#include "platform/x11/XScreenSaverEvents.h"
#include "platform/x11/XScreenSaverIdleTime.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace dp {
namespace {

using test::waitUntil;

class XScreenSaverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(display.isRunning()) << "Xvfb could not be started"; }

    // What a screen locker or DPMS does: blank the screens, or show them again.
    void forceScreenSaver(bool on)
    {
        // A new client per call, disconnected at the end.
        xcb_connection_t* c = xcb_connect(display.name().toLocal8Bit().constData(), nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        xcb_force_screen_saver(c, on ? XCB_SCREEN_SAVER_ACTIVE : XCB_SCREEN_SAVER_RESET);
        // A round trip, so the server has acted on it before this client goes.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }

    test::PrivateDisplay display;
    QtScheduler scheduler{QCoreApplication::instance()};
    FakeSystemEvents power;
};

TEST_F(XScreenSaverTest, blankingPutsTheDisplayToSleepAndShowingItWakesIt)
{
    XScreenSaverEvents blanking(display.name());
    SystemMonitor monitor(scheduler, power, {&blanking});
    int changes = 0;
    int resumes = 0;
    monitor.onChange = [&] { ++changes; };
    monitor.onResume = [&] { ++resumes; };
    monitor.start();

    forceScreenSaver(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isDisplayAsleep(); }));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(resumes, 0);

    forceScreenSaver(false);
    ASSERT_TRUE(waitUntil([&] { return !monitor.isDisplayAsleep(); }));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(resumes, 1);
}

TEST_F(XScreenSaverTest, wakingTheMachineOrUnlockingLeavesBlankedScreensAsleep)
{
    XScreenSaverEvents blanking(display.name());
    // `power` stands in for logind too: its handlers are those a sleep and a wake reach.
    SystemMonitor monitor(scheduler, power, {&blanking, &power});
    monitor.start();

    forceScreenSaver(true);
    ASSERT_TRUE(waitUntil([&] { return monitor.isDisplayAsleep(); }));
    // Sleep, wake and unlock through the fake handlers must not clear display-asleep while the
    // screens stay blanked.
    power.handlers.systemWillSleep();
    power.handlers.systemDidWake();
    power.handlers.screenUnlocked();
    QCoreApplication::processEvents();
    EXPECT_TRUE(monitor.isDisplayAsleep()) << "the screens are still blanked";

    forceScreenSaver(false);
    ASSERT_TRUE(waitUntil([&] { return !monitor.isDisplayAsleep(); }));
}

TEST_F(XScreenSaverTest, idleTimeIsTheServersAndZeroWithoutAServer)
{
    const XScreenSaverIdleTime idle(display.name());
    const double first = idle.secondsSinceLastInput();
    const double second = idle.secondsSinceLastInput();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 120.0) << "the server has only just started";
    EXPECT_GE(second, first) << "no input came in between";

    // No X server answers on this display, so the idle time is zero.
    const XScreenSaverIdleTime missing(QStringLiteral(":65000"));
    EXPECT_EQ(missing.secondsSinceLastInput(), 0.0);

    // Events on a missing server start without calling any handler.
    XScreenSaverEvents noServer(QStringLiteral(":65000"));
    int calls = 0;
    SystemEventHandlers handlers;
    handlers.displaySlept = [&] { ++calls; };
    noServer.start(handlers);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

} // namespace
} // namespace dp
