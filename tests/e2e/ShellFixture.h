#pragma once

#include "tests/e2e/ProgramFixture.h"
#include "tests/e2e/ProgramWindows.h"
#include "tests/support/XInput.h"
#include "tests/ui/support/DashboardGeometry.h"

#include <QFile>
#include <QJsonDocument>

// The program's windows on a screen larger than the dashboard: the fixture of the shell's end-to-end tests.
namespace dp::test {

inline const QString onboardedKey = QStringLiteral("hasCompletedOnboarding");
inline const QSize introductionSize(520, 560);
inline const QSize dashboardContent(1080, 700);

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
    // Whether the Now Playing page of the dashboard in `content` shows its yellow-tinted message strip at the left
    // of its column, below the header.
    bool nowPlayingShowsBanner(QRect content) const
    {
        const QPoint column = content.topLeft() + QPoint(dashboard::sidebarWidth + 30 + 6, 60);
        const QImage strip = bigProbe.grab(QRect(column, QSize(1, 240)));
        for (int y = 0; y < strip.height(); ++y) {
            const QColor at = strip.pixelColor(0, y);
            if (at.red() > at.blue() + 5 && at.green() > at.blue() + 3)
                return true;
        }
        return false;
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
inline QRect mainButton(const QImage& window)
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

} // namespace dp::test
