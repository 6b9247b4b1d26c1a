// The dashboard from the outside: opened on later launches (not after a login launch) and by a second launch, the
// main menu's shortcuts from the keyboard, and a tour of every page that leaves the settings file as it was.
#include "tests/e2e/ShellFixture.h"
#include "tests/e2e/PageTour.h"

#include <QPainter>

namespace dp::test {
namespace {

// Waits until the dashboard in `content` shows the same picture a gap apart and a second later, leaving out
// `moving` (in its coordinates).
bool waitUntilSettled(const ScreenProbe& probe, QRect content, QRect moving)
{
    // The grab is blackened over `moving`, given relative to content's top-left, so a part of the
    // page that animates on its own can't keep the pictures from ever matching.
    const auto picture = [&] {
        QImage image = probe.grab(content);
        QPainter(&image).fillRect(moving, Qt::black);
        return image;
    };
    // Each attempt needs three equal pictures: the first, one gap later, and one second after
    // that. A difference at either check fails the attempt, and waitUntil tries again until
    // changeTimeoutMs.
    return waitUntil(
        [&] {
            const QImage first = picture();
            letEventsRun(ScreenWatch::gapMs);
            if (picture() != first)
                return false;
            // The longer second wait catches changes too slow to show across a single gap.
            letEventsRun(1000);
            return picture() == first;
        },
        changeTimeoutMs);
}

TEST_F(ShellTest, aLoginLaunchAfterTheIntroductionOpensNoWindowAndASecondLaunchBringsTheDashboard)
{
    ProgramHome home;
    auto program = start(home, DriftpaneProcess::Launch::login, {movingClip()});
    // A non-empty screen only shows that the wallpaper is drawn; the extra second gives any window
    // time to appear before the check that none did.
    ASSERT_TRUE(bigScreen.waitUntilNotEmpty(startTimeoutMs)) << program->errorOutput().toStdString();
    letEventsRun(1000);
    EXPECT_TRUE(windows.shown(program->pid()).empty()) << "only the wallpaper";

    // Launched again from the application menu (no tray needed): the running one opens its dashboard.
    DriftpaneProcess second(home, where());
    // The second process must exit on its own within startTimeoutMs; after that, the first one
    // shows its dashboard with row 0 selected.
    ASSERT_TRUE(second.start({}, DriftpaneProcess::Launch::user));
    EXPECT_TRUE(second.waitForExit(startTimeoutMs));
    const QRect content = waitForDashboard(*program);
    EXPECT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
    EXPECT_TRUE(waitForSelectedRow(content, 0));
    quit(*program);
}

TEST_F(ShellTest, theMenuShortcutsWorkFromTheKeyboard)
{
    ProgramHome home({{QStringLiteral("isMuted"), false}});
    // With the onboarding key removed, this user launch shows the introduction first, and the
    // shortcuts are first pressed there.
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user, {movingClip()});
    const ProgramWindow introduction = waitForIntroduction(*program);
    ASSERT_NE(introduction.id, 0u) << program->errorOutput().toStdString();

    // From the introduction, once it has the keyboard, Ctrl+0 opens the dashboard.
    ASSERT_TRUE(waitUntil([&] { return windows.hasFocus(introduction.id); }, startTimeoutMs));
    press(QStringLiteral("ctrl+0"));
    const QRect content = waitForDashboard(*program);
    ASSERT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
    // A second Ctrl+0 must not open another dashboard: windows at least as wide as
    // dashboardContent are counted, and exactly one must be found.
    press(QStringLiteral("ctrl+0"));
    letEventsRun(500);
    int dashboards = 0;
    for (const ProgramWindow& window : windows.shown(program->pid()))
        dashboards += window.geometry.width() >= dashboardContent.width();
    EXPECT_EQ(dashboards, 1) << "again, it only comes forward";

    press(QStringLiteral("ctrl+comma"));
    EXPECT_TRUE(waitForSelectedRow(content, 5)) << "Settings";

    // The wallpaper, around the dashboard.
    const QRect uncovered(0, 0, 1920, content.top() - 40);
    // `wanted` true waits until two grabs one gap apart differ, false until they match.
    // `uncovered` is the full-width strip ending 40 px above the dashboard: with content.top() at
    // 190 it is 1920×150.
    const auto moving = [&](bool wanted) {
        return waitUntil([&] {
            const QImage a = bigProbe.grab(uncovered);
            letEventsRun(ScreenWatch::gapMs);
            return (bigProbe.grab(uncovered) != a) == wanted;
        }, changeTimeoutMs);
    };
    ASSERT_TRUE(moving(true));
    press(QStringLiteral("ctrl+p"));
    EXPECT_TRUE(moving(false)) << "paused";
    press(QStringLiteral("ctrl+p"));
    EXPECT_TRUE(moving(true)) << "resumed";

    press(QStringLiteral("ctrl+shift+m"));
    // The home starts with isMuted false, so the first Ctrl+Shift+M must store true and the second
    // false again.
    EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value("isMuted") == QJsonValue(true); }, changeTimeoutMs));
    press(QStringLiteral("ctrl+shift+m"));
    EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value("isMuted") == QJsonValue(false); }, changeTimeoutMs));
    quit(*program);
}

TEST_F(ShellTest, visitingEveryPageLeavesTheSettingsFileAsItWas)
{
    ProgramHome home;
    auto program = start(home, DriftpaneProcess::Launch::user);
    const QRect content = waitForDashboard(*program);
    ASSERT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
    // The whole screen must stand still before `before` is read, so that settings written during
    // startup are already in it.
    ASSERT_TRUE(bigScreen.waitUntilStill(changeTimeoutMs));
    const QByteArray before = settingsFile(home);
    ASSERT_FALSE(before.isEmpty());

    for (const TourStop& stop : dashboardTour()) {
        SCOPED_TRACE(stop.name.toStdString());
        const QImage shown = bigProbe.grab(content);
        ASSERT_TRUE(click(bigDisplay.name(), content.topLeft() + stop.click));
        // The result is ignored: this only gives the page up to 3 s to begin changing, so that
        // waitUntilSettled doesn't accept the old page as settled.
        waitUntil([&] { return bigProbe.grab(content) != shown; }, 3000);
        ASSERT_TRUE(waitUntilSettled(bigProbe, content, stop.moving));
        EXPECT_EQ(settingsFile(home), before);
    }
    EXPECT_TRUE(program->isRunning());
    quit(*program);
    // Read after quitting: the tour must leave the introduction recorded as done.
    EXPECT_EQ(home.readDefaults().value(onboardedKey), QJsonValue(true));
}

TEST_F(ShellTest, theDashboardOpensWhereItWasMovedToBeforeTheProgramQuit)
{
    ProgramHome home;
    auto program = start(home, DriftpaneProcess::Launch::user);
    ASSERT_FALSE(waitForDashboard(*program).isEmpty()) << program->errorOutput().toStdString();
    const ProgramWindow dashboard = windows.findAtLeast(program->pid(), dashboardContent);
    // Only the position changes; the size is kept so that the stored frame string can be compared
    // exactly.
    const QRect moved(QPoint(100, 80), dashboard.geometry.size());
    windows.configure(dashboard.id, moved);
    // The stored frame is "x y width height", e.g. "100 80 W H" for the moved window.
    const QString kept = QStringLiteral("%1 %2 %3 %4").arg(moved.x()).arg(moved.y()).arg(moved.width()).arg(moved.height());
    EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value("driftpane_dashboard_frame_v1") == kept; },
                          changeTimeoutMs))
        << "kept once it has settled, with the window still open";
    quit(*program);

    auto again = start(home, DriftpaneProcess::Launch::user);
    ASSERT_FALSE(waitForDashboard(*again).isEmpty()) << again->errorOutput().toStdString();
    // The relaunched dashboard must come up at exactly the moved geometry.
    EXPECT_EQ(windows.findAtLeast(again->pid(), dashboardContent).geometry, moved);
    quit(*again);
}

} // namespace
} // namespace dp::test
