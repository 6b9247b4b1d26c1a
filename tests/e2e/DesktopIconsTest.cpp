// Another program's desktop over the wallpaper: pcmanfm drawing its desktop with icons over the whole screen, as
// under LXDE. Over the wallpaper, the program says once which program hides it and what to do, and plays again
// when that desktop goes; below it, it changes nothing.
#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/ProgramFixture.h"

namespace dp::test {
namespace {

const QString toldText = QStringLiteral("Driftpane: pcmanfm draws its own desktop over the wallpaper, so the live "
                                        "wallpaper can't be seen. Turn off its desktop (icons) to show it.");

using DesktopIconsTest = ProgramFixture;

// Without a window manager, and under openbox as in LXDE.
class DesktopIconsOverTest : public ProgramFixture, public ::testing::WithParamInterface<bool> {};

// As in a session that starts pcmanfm's desktop before the program: the program's window goes below it.
TEST_P(DesktopIconsOverTest, pcmanfmsDesktopOverTheWallpaperIsToldOnceAndItsEndShowsTheWallpaperAgain)
{
    WindowManager manager(display.name(), bus.address());
    if (GetParam()) {
        ASSERT_TRUE(manager.start()) << "could not start openbox (scripts/setup installs it)";
        ASSERT_TRUE(manager.waitUntilManaging(startTimeoutMs));
    }
    DesktopIcons icons(display.name(), bus.address());
    ASSERT_TRUE(icons.start()) << "could not start pcmanfm (scripts/setup installs it)";
    ASSERT_TRUE(icons.waitForDesktop(startTimeoutMs)) << icons.diagnostics().toStdString();

    ProgramHome home;
    auto program = launch(home, {movingClip()});
    ASSERT_TRUE(waitUntil([&] { return program->errorOutput().contains(toldText); }, startTimeoutMs))
        << program->errorOutput().toStdString();

    icons.stop();
    EXPECT_TRUE(screen.waitUntilMoving(startTimeoutMs)) << "the wallpaper plays once that desktop is gone";
    EXPECT_EQ(program->errorOutput().count(toldText), 1);
    quit(*program);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, DesktopIconsOverTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "openbox" : "none"); });

// pcmanfm started later puts its desktop at the bottom, below the wallpaper, which goes on playing.
TEST_F(DesktopIconsTest, pcmanfmsDesktopBelowTheWallpaperChangesNothing)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    DesktopIcons icons(display.name(), bus.address());
    ASSERT_TRUE(icons.start()) << "could not start pcmanfm (scripts/setup installs it)";
    ASSERT_TRUE(icons.waitForDesktop(startTimeoutMs)) << icons.diagnostics().toStdString();
    EXPECT_TRUE(screen.keepsMoving(3000));
    EXPECT_FALSE(program->errorOutput().contains(QStringLiteral("draws its own desktop")));
    quit(*program);
}

} // namespace
} // namespace dp::test
