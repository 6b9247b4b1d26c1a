// The global hot keys of the running program, pressed with xdotool on its screen.
#include "tests/e2e/ProgramFixture.h"

#include <QProcess>

namespace dp::test {
namespace {

const QString selectionKey = QStringLiteral("driftpane_current_selection_v3");

class HotKeysTest : public ProgramFixture {
protected:
    // Types a key combination on the test's screen, e.g. "ctrl+alt+super+p".
    void press(const QString& keys)
    {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        xdotool.setProcessEnvironment(environment);
        xdotool.setProcessChannelMode(QProcess::ForwardedChannels);
        xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
        ASSERT_TRUE(xdotool.waitForFinished(10000)) << "xdotool did not finish";
        ASSERT_EQ(xdotool.exitCode(), 0) << "xdotool key " << keys.toStdString();
    }

    // Starts the program on a moving clip and waits until the screen moves.
    std::unique_ptr<DriftpaneProcess> launchPlaying(const ProgramHome& home)
    {
        auto program = launch(home, {movingClip()});
        EXPECT_TRUE(screen.waitUntilNotEmpty(startTimeoutMs) && screen.waitUntilMoving(changeTimeoutMs))
            << program->errorOutput().toStdString();
        return program;
    }
};

TEST_F(HotKeysTest, controlAltSuperPPausesAndResumesTheWallpaper)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());

    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(screen.waitUntilStill(changeTimeoutMs)) << "the wallpaper did not pause";
    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(screen.waitUntilMoving(changeTimeoutMs)) << "the wallpaper did not resume";
    quit(*program);
}

TEST_F(HotKeysTest, controlAltSuperPeriodTurnsTheWallpaperOffAndForgetsTheSelection)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(home.dataValue(selectionKey).isEmpty());

    press(QStringLiteral("ctrl+alt+super+period"));
    EXPECT_TRUE(screen.waitUntilEmpty(changeTimeoutMs)) << "the wallpaper is still shown";
    EXPECT_TRUE(waitUntil([&] { return !home.readDefaults().contains(selectionKey); }, changeTimeoutMs));
    EXPECT_TRUE(program->isRunning());
    quit(*program);
    EXPECT_FALSE(home.readDefaults().contains(selectionKey));
}

TEST_F(HotKeysTest, switchedOffHotKeysDoNothing)
{
    ProgramHome home({{QStringLiteral("globalHotkeysEnabled"), false}});
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());

    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(screen.keepsMoving(2000)) << "the wallpaper paused";
    press(QStringLiteral("ctrl+alt+super+period"));
    EXPECT_TRUE(screen.keepsMoving(2000)) << "the wallpaper stopped";
    EXPECT_FALSE(home.dataValue(selectionKey).isEmpty());
    quit(*program);
}

} // namespace
} // namespace dp::test
