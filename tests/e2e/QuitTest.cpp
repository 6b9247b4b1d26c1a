// Quitting while work runs on the worker pool: the program waits for it before its services go, so it ends in
// order (status 0, nothing for the sanitizers to report) whatever is under way.
#include "tests/e2e/ProgramFixture.h"

namespace dp::test {
namespace {

// Large enough that making a still of it or inspecting it takes a while.
QString fullHdClip(QColor colour)
{
    ClipSpec spec;
    spec.colour = colour;
    spec.size = QSize(1920, 1080);
    spec.seconds = 1;
    return clipPath(spec);
}

using QuitTest = ProgramFixture;

TEST_F(QuitTest, quittingWhileAStillOfTheWallpaperIsMadeEndsInOrder)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        ProgramHome home(QJsonObject{{QStringLiteral("matchLockScreen"), true}});
        auto program = launch(home, {fullHdClip(QColor(40, 160, 60))});
        // The still is made on the worker pool once the video has loaded, as its first picture comes.
        ASSERT_TRUE(screen.waitUntilNotEmpty(startTimeoutMs)) << program->errorOutput().toStdString();
        quit(*program);
        ASSERT_TRUE(screen.waitUntilEmpty(changeTimeoutMs));
    }
}

TEST_F(QuitTest, quittingWhileHandedOverVideosAreInspectedEndsInOrder)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        ProgramHome home;
        auto program = launch(home, {solidClip(QColor(200, 40, 40))});
        ASSERT_TRUE(screen.waitUntilNotEmpty(startTimeoutMs)) << program->errorOutput().toStdString();
        // A second launch hands two videos over: the running program starts inspecting them on the worker pool
        // before the second one ends, and is told to quit right then.
        auto second = launch(home, {fullHdClip(QColor(40, 60, 210)), fullHdClip(QColor(210, 200, 40))});
        ASSERT_TRUE(second->waitForExit(startTimeoutMs));
        quit(*program);
        ASSERT_TRUE(screen.waitUntilEmpty(changeTimeoutMs));
    }
}

} // namespace
} // namespace dp::test
