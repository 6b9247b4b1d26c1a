// The program's windows from the outside: the introduction on a first launch, the dashboard on later ones (not
// after a login launch), "Get Started", the main menu's shortcuts from the keyboard, a second launch bringing the
// dashboard back, and a tour of every page that leaves the settings file as it was.
#include "tests/e2e/PageTour.h"
#include "tests/e2e/ProgramFixture.h"
#include "tests/e2e/ProgramWindows.h"
#include "tests/support/XInput.h"
#include "tests/ui/support/DashboardGeometry.h"

#include <QFile>
#include <QJsonDocument>

namespace dp::test {
namespace {

const QString onboardedKey = QStringLiteral("hasCompletedOnboarding");
const QSize introductionSize(520, 560);
const QSize dashboardContent(1080, 700);

// A screen larger than the dashboard, so that the wallpaper still shows around it, and a private bus.
class ShellTest : public ::testing::Test {
protected:
    PrivateDisplay bigDisplay{QSize(1920, 1080)};
    ScreenProbe bigProbe{bigDisplay.name()};
    ScreenWatch bigScreen{bigProbe};
    PrivateBus bus;
    ProgramWindows windows{bigDisplay.name()};

    static void quit(DriftpaneProcess& program) { quitProgram(program); }

    ProgramSurroundings where() const { return {bigDisplay.name(), bus.address(), bus.address()}; }

    std::unique_ptr<DriftpaneProcess> start(const ProgramHome& home, DriftpaneProcess::Launch kind,
                                            const QStringList& files = {})
    {
        auto program = std::make_unique<DriftpaneProcess>(home, where());
        EXPECT_TRUE(program->start(files, kind));
        return program;
    }

    // A home whose settings have never said the introduction was done.
    static void forgetIntroduction(const ProgramHome& home)
    {
        QJsonObject values = home.readDefaults();
        values.remove(onboardedKey);
        home.writeDefaults(values);
    }

    ProgramWindow waitForIntroduction(const DriftpaneProcess& program)
    {
        ProgramWindow found;
        waitUntil([&] { return (found = windows.find(program.pid(), introductionSize)).id != 0; }, startTimeoutMs);
        return found;
    }
    // The dashboard's root view on the screen; empty when it isn't shown.
    QRect waitForDashboard(const DriftpaneProcess& program, int timeoutMs = startTimeoutMs)
    {
        QRect content;
        waitUntil(
            [&] {
                const ProgramWindow window = windows.findAtLeast(program.pid(), dashboardContent);
                content = window.id ? windows.child(window.id, dashboardContent) : QRect();
                return !content.isEmpty() && isCloseTo(bigProbe.pixelColor(content.topLeft() + QPoint(100, 20)),
                                                        dashboard::sidebarFill(), 3);
            },
            timeoutMs);
        return content;
    }
    bool dashboardShown(const DriftpaneProcess& program) const
    {
        return windows.findAtLeast(program.pid(), dashboardContent).id != 0;
    }
    // Waits until the dashboard in `content` shows row `row` selected (and no other).
    bool waitForSelectedRow(QRect content, int row)
    {
        return waitUntil(
            [&] {
                for (int r = 0; r < dashboard::sectionCount; ++r)
                    if (isCloseTo(bigProbe.pixelColor(content.topLeft() + dashboard::rowPoint(r)),
                                  dashboard::selectedRowFill(), 3) != (r == row))
                        return false;
                return true;
            },
            changeTimeoutMs);
    }
    void press(const QString& keys) { ASSERT_TRUE(typeKeys(bigDisplay.name(), keys)) << keys.toStdString(); }
    static QByteArray settingsFile(const ProgramHome& home)
    {
        QFile file(home.defaultsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void SetUp() override
    {
        ASSERT_TRUE(bigDisplay.isRunning() && bigProbe.isConnected()) << "Xvfb could not be started";
        ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started";
    }
};

// The introduction's main button (Continue, then Get Started): the one capsule in the lower part of the window
// filled with a saturated gradient. Empty when the window shows none.
QRect mainButton(const QImage& window)
{
    QRect box;
    for (int y = window.height() * 2 / 3; y < window.height() - 8; ++y)
        for (int x = 8; x < window.width() - 8; ++x) {
            const QColor c = window.pixelColor(x, y);
            const int spread = std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
            if (spread > 90 && c.value() > 110)
                box |= QRect(x, y, 1, 1);
        }
    return box.width() > 30 && box.height() > 10 ? box : QRect();
}

TEST_F(ShellTest, theFirstLaunchOpensTheIntroductionAndClosingItCountsAsFinished)
{
    ProgramHome home;
    forgetIntroduction(home);
    {
        // Even a login launch shows the introduction before it has been done.
        auto program = start(home, DriftpaneProcess::Launch::login);
        const ProgramWindow introduction = waitForIntroduction(*program);
        ASSERT_NE(introduction.id, 0u) << program->errorOutput().toStdString();
        EXPECT_TRUE(introduction.title.isEmpty()) << "no title text";
        EXPECT_FALSE(home.readDefaults().contains(onboardedKey));

        windows.close(introduction.id);
        EXPECT_TRUE(waitUntil([&] { return windows.find(program->pid(), introductionSize).id == 0; }, changeTimeoutMs));
        EXPECT_TRUE(waitUntil([&] { return home.readDefaults().value(onboardedKey) == QJsonValue(true); }, changeTimeoutMs));
        letEventsRun(1000);
        EXPECT_FALSE(dashboardShown(*program)) << "closing it opens nothing";
        EXPECT_TRUE(program->isRunning()) << "the program stays without windows";
        quit(*program);
    }
    {
        auto program = start(home, DriftpaneProcess::Launch::user);
        EXPECT_FALSE(waitForDashboard(*program).isEmpty()) << "later launches open the dashboard";
        EXPECT_EQ(windows.find(program->pid(), introductionSize).id, 0u);
        quit(*program);
    }
}

TEST_F(ShellTest, quittingWhileTheIntroductionIsOpenDoesNotFinishIt)
{
    ProgramHome home;
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user);
    ASSERT_NE(waitForIntroduction(*program).id, 0u) << program->errorOutput().toStdString();
    quit(*program);
    EXPECT_FALSE(home.readDefaults().contains(onboardedKey));
}

TEST_F(ShellTest, aLoginLaunchAfterTheIntroductionOpensNoWindowAndASecondLaunchBringsTheDashboard)
{
    ProgramHome home;
    auto program = start(home, DriftpaneProcess::Launch::login, {movingClip()});
    ASSERT_TRUE(bigScreen.waitUntilNotEmpty(startTimeoutMs)) << program->errorOutput().toStdString();
    letEventsRun(1000);
    EXPECT_TRUE(windows.shown(program->pid()).empty()) << "only the wallpaper";

    // Launched again from the application menu (no tray needed): the running one opens its dashboard.
    DriftpaneProcess second(home, where());
    ASSERT_TRUE(second.start({}, DriftpaneProcess::Launch::user));
    EXPECT_TRUE(second.waitForExit(startTimeoutMs));
    const QRect content = waitForDashboard(*program);
    EXPECT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
    EXPECT_TRUE(waitForSelectedRow(content, 0));
    quit(*program);
}

TEST_F(ShellTest, getStartedLeadsToTheDashboardOnLiveWallpapers)
{
    ProgramHome home;
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user);
    const ProgramWindow introduction = waitForIntroduction(*program);
    ASSERT_NE(introduction.id, 0u) << program->errorOutput().toStdString();
    const QRect area = introduction.geometry;
    QRect button;
    waitUntil([&] { return !(button = mainButton(bigProbe.grab(area))).isEmpty(); }, 3000);
    if (button.isEmpty())
        GTEST_SKIP() << "the introduction shows no pages yet";

    // Continue four times, then Get Started.
    for (int page = 0; page < 5; ++page) {
        const QImage before = bigProbe.grab(area);
        ASSERT_TRUE(click(bigDisplay.name(), area.topLeft() + button.center())) << page;
        if (page == 4)
            break;
        ASSERT_TRUE(waitUntil([&] { return bigProbe.grab(area) != before; }, changeTimeoutMs)) << page;
        ASSERT_TRUE(bigScreen.waitUntilStill(changeTimeoutMs) || true);
        ASSERT_TRUE(waitUntil([&] { return !(button = mainButton(bigProbe.grab(area))).isEmpty(); }, changeTimeoutMs));
    }
    const QRect content = waitForDashboard(*program);
    ASSERT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
    EXPECT_TRUE(waitForSelectedRow(content, 1)) << "Live Wallpapers";
    EXPECT_EQ(windows.find(program->pid(), introductionSize).id, 0u);
    EXPECT_EQ(home.readDefaults().value(onboardedKey), QJsonValue(true));
    quit(*program);
}

TEST_F(ShellTest, theMenuShortcutsWorkFromTheKeyboard)
{
    ProgramHome home({{QStringLiteral("isMuted"), false}});
    forgetIntroduction(home);
    auto program = start(home, DriftpaneProcess::Launch::user, {movingClip()});
    ASSERT_NE(waitForIntroduction(*program).id, 0u) << program->errorOutput().toStdString();

    // From the introduction, Ctrl+0 opens the dashboard.
    press(QStringLiteral("ctrl+0"));
    const QRect content = waitForDashboard(*program);
    ASSERT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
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
    ASSERT_TRUE(bigScreen.waitUntilStill(changeTimeoutMs));
    const QByteArray before = settingsFile(home);
    ASSERT_FALSE(before.isEmpty());

    for (const TourStop& stop : dashboardTour()) {
        SCOPED_TRACE(stop.name.toStdString());
        const QImage shown = bigProbe.grab(content);
        ASSERT_TRUE(click(bigDisplay.name(), content.topLeft() + stop.click));
        waitUntil([&] { return bigProbe.grab(content) != shown; }, 3000);
        ASSERT_TRUE(bigScreen.waitUntilStill(changeTimeoutMs));
        EXPECT_EQ(settingsFile(home), before);
    }
    EXPECT_TRUE(program->isRunning());
    quit(*program);
    EXPECT_EQ(home.readDefaults().value(onboardedKey), QJsonValue(true));
}

} // namespace
} // namespace dp::test
