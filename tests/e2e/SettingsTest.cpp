// The Settings page of the running program, used with the mouse and keyboard on its screen: Brightness dims the
// wallpaper, the shortcuts' switch lets go of the keys and takes them again, and Reset All Settings asks first.
#include "tests/e2e/ShellFixture.h"
#include "tests/support/XKeyGrabClient.h"
#include "tests/ui/settings/SettingsGeometry.h"

#include <QPainter>
#include <cmath>

namespace dp::test {
namespace {

// A point of the wallpaper left of the dashboard, which the screen centres.
const QPoint wallpaperPoint(100, 540);

// The page's controls, in the page's coordinates (right of the sidebar).
const QPoint brightnessAtATenth(197 + 51, 317);
const QPoint shortcutsSwitch(757, 509);
// "Reset All Settings…" with the schedule's hours and the idle delay shown.
const QPoint resetAllButton(150, 633);

// Whether another program on `display` could grab Control+Alt+Super+P now, i.e. nobody holds it; it lets go at
// once.
bool anotherProgramCanGrabPlayPause(const QString& display)
{
    const XKeyGrabClient other(display);
    const quint8 keyP = other.keycode(0x70);
    return other.isConnected() && keyP != 0 && !other.isTaken(keyP);
}

class SettingsTest : public ShellTest {
protected:
    QRect content;

    // Starts the program as the user does, with `files`, and waits for its dashboard.
    std::unique_ptr<DriftpaneProcess> start(const ProgramHome& home, const QStringList& files = {})
    {
        auto program = ShellTest::start(home, DriftpaneProcess::Launch::user, files);
        content = waitForDashboard(*program);
        EXPECT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
        return program;
    }
    // Clicks a point of the dashboard, then waits until the page right of the sidebar (whose meter moves while a
    // wallpaper plays) has changed and come to rest.
    void clickDashboard(QPoint at)
    {
        const QRect page = content.adjusted(dashboard::sidebarWidth, 0, 0, 0);
        const QImage shown = bigProbe.grab(page);
        ASSERT_TRUE(click(bigDisplay.name(), content.topLeft() + at));
        waitUntil([&] { return bigProbe.grab(page) != shown; }, 3000);
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage now = bigProbe.grab(page);
                letEventsRun(200);
                return bigProbe.grab(page) == now;
            },
            changeTimeoutMs));
    }
    void clickPage(QPoint at) { clickDashboard(QPoint(dashboard::sidebarWidth, 0) + at); }
    void openSettings(int tab)
    {
        clickDashboard(dashboard::rowPoint(5));
        if (tab != 0)
            clickPage(settingsLayout::tab(tab));
    }
    // The program's one window besides the dashboard: the warning before a reset.
    bool waitForWarning(const DriftpaneProcess& program, bool shown)
    {
        return waitUntil([&] { return (windows.shown(program.pid()).size() == 2) == shown; }, changeTimeoutMs);
    }
};

TEST_F(SettingsTest, movingBrightnessWithTheMouseDimsTheWallpaper)
{
    const QColor grey(200, 200, 200);
    ProgramHome home;
    auto program = start(home, {solidClip(grey)});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(waitUntil([&] { return isCloseTo(bigProbe.pixelColor(wallpaperPoint), grey, 12); }, startTimeoutMs));

    openSettings(2);
    clickPage(brightnessAtATenth);
    EXPECT_TRUE(waitUntil([&] { return std::abs(home.readDefaults().value("wallpaperBrightness").toDouble() - 0.33) < 0.01; },
                          changeTimeoutMs));
    EXPECT_TRUE(waitUntil([&] { return bigProbe.pixelColor(wallpaperPoint).value() < 150; }, changeTimeoutMs))
        << "the wallpaper shows " << qPrintable(bigProbe.pixelColor(wallpaperPoint).name());
    quit(*program);
}

TEST_F(SettingsTest, turningTheShortcutsOffLetsGoOfTheKeysAndOnTakesThemAgain)
{
    ProgramHome home;
    auto program = start(home, {movingClip()});
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(bigScreen.waitUntilMoving(startTimeoutMs));
    EXPECT_FALSE(anotherProgramCanGrabPlayPause(bigDisplay.name())) << "the program holds its keys";

    openSettings(0);
    clickPage(shortcutsSwitch);
    EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value("globalHotkeysEnabled") == QJsonValue(false); },
                          changeTimeoutMs));
    EXPECT_TRUE(waitUntil([&] { return anotherProgramCanGrabPlayPause(bigDisplay.name()); }, changeTimeoutMs));
    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(bigScreen.keepsMoving(3000)) << "the key still paused the wallpaper";

    clickPage(shortcutsSwitch);
    EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value("globalHotkeysEnabled") == QJsonValue(true); },
                          changeTimeoutMs));
    EXPECT_FALSE(anotherProgramCanGrabPlayPause(bigDisplay.name()));
    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(bigScreen.waitUntilStill(changeTimeoutMs)) << "the key no longer pauses the wallpaper";
    quit(*program);
}

TEST_F(SettingsTest, resetAllSettingsAsksFirstCancelKeepsTheSettingsResetPutsThemBack)
{
    ProgramHome home({{QStringLiteral("scheduleEnabled"), true}, {QStringLiteral("idleDim"), true},
                      {QStringLiteral("wallpaperOpacity"), 0.5}, {QStringLiteral("fpsLimit"), 30},
                      {QStringLiteral("restoreOnLaunch"), false}, {QStringLiteral("globalHotkeysEnabled"), false}});
    auto program = start(home);
    ASSERT_FALSE(HasFailure());
    openSettings(3);
    const QByteArray before = settingsFile(home);

    clickPage(resetAllButton);
    ASSERT_TRUE(waitForWarning(*program, true));
    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitForWarning(*program, false));
    letEventsRun(500);
    EXPECT_EQ(settingsFile(home), before) << "Cancel changed the settings";

    clickPage(resetAllButton);
    ASSERT_TRUE(waitForWarning(*program, true));
    press(QStringLiteral("Return"));
    ASSERT_TRUE(waitForWarning(*program, false));
    // The file is rewritten after each setting that changes: the reset is over once the last of them is in.
    EXPECT_TRUE(waitUntil(
        [&] {
            const QJsonObject stored = home.readDefaults();
            return stored.value("scheduleEnabled") == QJsonValue(false) &&
                   stored.value("idleDim") == QJsonValue(false) &&
                   stored.value("wallpaperOpacity") == QJsonValue(1.0) && stored.value("fpsLimit") == QJsonValue(0.0) &&
                   stored.value("restoreOnLaunch") == QJsonValue(true);
        },
        changeTimeoutMs));
    const QJsonObject after = home.readDefaults();
    EXPECT_EQ(after.value("idleDim"), QJsonValue(false));
    EXPECT_EQ(after.value("wallpaperOpacity"), QJsonValue(1.0));
    EXPECT_EQ(after.value("fpsLimit"), QJsonValue(0.0));
    EXPECT_EQ(after.value("restoreOnLaunch"), QJsonValue(true));
    EXPECT_EQ(after.value("globalHotkeysEnabled"), QJsonValue(false)) << "the shortcuts' switch is not reset";
    quit(*program);
}

TEST_F(SettingsTest, theResetWarningTakesEveryClickUntilAnsweredAndStaysAboveTheDashboard)
{
    ProgramHome home({{QStringLiteral("scheduleEnabled"), true}, {QStringLiteral("idleDim"), true},
                      {QStringLiteral("wallpaperOpacity"), 0.5}, {QStringLiteral("fpsLimit"), 30}});
    auto program = start(home);
    ASSERT_FALSE(HasFailure());
    openSettings(3);
    const QByteArray before = settingsFile(home);
    const quint32 dashboardId = windows.findAtLeast(program->pid(), dashboardContent).id;

    clickPage(resetAllButton);
    ASSERT_TRUE(waitForWarning(*program, true));
    ProgramWindow warning;
    for (const ProgramWindow& window : windows.shown(program->pid()))
        if (window.id != dashboardId)
            warning = window;
    EXPECT_EQ(warning.transientFor, dashboardId) << "the window manager keeps it above the dashboard";

    // The dashboard without the warning over it, as it is now and after clicks on a sidebar row, a tab and a
    // switch of the page.
    const auto dashboardShows = [&] {
        QImage image = bigProbe.grab(content);
        QPainter(&image).fillRect(warning.geometry.translated(-content.topLeft()), Qt::black);
        return image;
    };
    const QImage shown = dashboardShows();
    for (const QPoint at : {dashboard::rowPoint(2), QPoint(dashboard::sidebarWidth, 0) + settingsLayout::tab(0),
                            QPoint(dashboard::sidebarWidth + 757, 370)})
        ASSERT_TRUE(click(bigDisplay.name(), content.topLeft() + at));
    letEventsRun(1500);
    EXPECT_TRUE(dashboardShows() == shown) << "a click went past the warning";
    EXPECT_TRUE(waitForSelectedRow(content, 5));
    EXPECT_EQ(settingsFile(home), before);

    press(QStringLiteral("Escape"));
    ASSERT_TRUE(waitForWarning(*program, false));
    letEventsRun(500);
    EXPECT_EQ(settingsFile(home), before) << "Cancel changed the settings";
    quit(*program);
}

} // namespace
} // namespace dp::test
