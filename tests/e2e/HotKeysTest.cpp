// The global hot keys of the running program, pressed with xdotool on its screen.
#include "tests/support/XInput.h"
#include "tests/e2e/ProgramFixture.h"

namespace dp::test {
namespace {

class HotKeysTest : public ProgramFixture {
protected:
    void press(const QString& keys)
    {
        ASSERT_TRUE(typeKeys(display.name(), keys)) << "xdotool key " << keys.toStdString();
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

TEST_F(HotKeysTest, quittingWhileTheWallpaperFadesOutQuitsInOrder)
{
    const QColor red(200, 40, 40);
    ProgramHome home;
    auto program = launch(home, {solidClip(red)});
    ASSERT_TRUE(screen.waitForColour(red, startTimeoutMs)) << program->errorOutput().toStdString();

    press(QStringLiteral("ctrl+alt+super+period"));
    // The turn-off fades for 0.45 s; quit as soon as it has begun.
    ASSERT_TRUE(waitUntil([&] { return !showsColour(probe.grab(), red); }, changeTimeoutMs));
    quit(*program);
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
