// The global hot keys of the running program, pressed with xdotool on its screen.
#include "tests/support/XInput.h"
#include "tests/support/XKeyGrabClient.h"
#include "tests/e2e/ProgramFixture.h"

namespace dp::test {
namespace {

constexpr quint32 keyP = 0x70, keyPeriod = 0x2e;

class HotKeysTest : public ProgramFixture {
protected:
    void press(const QString& keys)
    {
        ASSERT_TRUE(typeKeys(display.name(), keys)) << "xdotool key " << keys.toStdString();
    }

    // Whether somebody (the program, as nobody else is there) holds Control+Alt+Super with the key: then a press
    // of it goes to the program, whatever window has the keyboard.
    bool isHeld(quint32 keysym) const
    {
        const XKeyGrabClient other(display.name());
        return other.isConnected() && other.isTaken(other.keycode(keysym));
    }
    // The same for the key at the place XKB names `name`.
    bool isHeldAt(const char* name) const
    {
        const XKeyGrabClient other(display.name());
        return other.isConnected() && other.isTaken(other.keycodeAt(name));
    }
    // Control+Alt+Super with the key at that place, whatever it gives.
    QString onKeyAt(const char* name) const
    {
        const XKeyGrabClient other(display.name());
        return QStringLiteral("ctrl+alt+super+%1").arg(other.keycodeAt(name));
    }
};

TEST_F(HotKeysTest, controlAltSuperPPausesAndResumesTheWallpaper)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(isHeld(keyP));

    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(screen.waitUntilStill(changeTimeoutMs)) << "the wallpaper did not pause";
    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(screen.waitUntilMoving(changeTimeoutMs)) << "the wallpaper did not resume";
    quit(*program);
}

TEST_F(HotKeysTest, theKeyAtTheUSPlaceOfPStillPausesAfterTheLayoutIsSwitchedToDvorak)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(isHeld(keyP));

    ASSERT_EQ(display.run(QStringLiteral("setxkbmap"),
                          {"-rules", "evdev", "-model", "pc105", "-layout", "us", "-variant", "dvorak"}),
              0);
    // On Dvorak the US place of P (AD10) gives "l", and "p" is where the US layout has "r" (AD04).
    press(onKeyAt("AD10"));
    EXPECT_TRUE(screen.waitUntilStill(changeTimeoutMs)) << "the wallpaper did not pause";
    EXPECT_FALSE(isHeldAt("AD04"));
    press(onKeyAt("AD10"));
    EXPECT_TRUE(screen.waitUntilMoving(changeTimeoutMs)) << "the wallpaper did not resume";
    quit(*program);
}

TEST_F(HotKeysTest, controlAltSuperPeriodTurnsTheWallpaperOffAndForgetsTheSelection)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(home.dataValue(selectionKey).isEmpty());
    ASSERT_TRUE(isHeld(keyPeriod));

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
    // Nothing holds the combinations, so the presses can't reach the program however long one waits.
    EXPECT_FALSE(isHeld(keyP));
    EXPECT_FALSE(isHeld(keyPeriod));

    press(QStringLiteral("ctrl+alt+super+p"));
    EXPECT_TRUE(screen.keepsMoving(3000)) << "the wallpaper paused";
    press(QStringLiteral("ctrl+alt+super+period"));
    EXPECT_TRUE(screen.keepsMoving(3000)) << "the wallpaper stopped";
    EXPECT_FALSE(home.dataValue(selectionKey).isEmpty());
    quit(*program);
}

} // namespace
} // namespace dp::test
