/*
 * Checks MediaModule, which loads the media code from a shared library path and makes an engine
 * from a scheduler and an executor. When the library cannot be loaded, error() names the path and
 * the engine it still gives fails every asset load but still makes players. inspect asks an
 * engine's asset for playability and duration and pumps the scheduler until the answer is posted.
 * pathBeside maps a program's bin folder to the library's place in the sibling lib folder.
 */
#include "platform/foundation/Executor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/media/MediaModule.h"

#include <gtest/gtest.h>

using namespace dp;
using namespace dp::media;

namespace {

std::optional<Result<PlayableAndDuration>> inspect(MediaEngine& engine, ManualScheduler& scheduler, const QString& path)
{
    std::optional<Result<PlayableAndDuration>> answer;
    engine.makeAsset(path)->loadPlayableAndDuration([&](Result<PlayableAndDuration> result) { answer = result; });
    // Up to 500 turns of 10 ms, about five seconds; an engine that never answers gives nothing.
    for (int turn = 0; turn < 500 && !answer; ++turn) {
        scheduler.runPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return answer;
}

} // namespace

TEST(MediaModule, WithoutItsModuleTheProgramGetsAnEngineWhoseVideosAllFailToLoadAndIsToldWhy)
{
    MediaModule module(QStringLiteral("/nonexistent/driftpane-media.so"));
    EXPECT_TRUE(module.error().contains(QStringLiteral("/nonexistent/driftpane-media.so"))) << module.error().toStdString();

    ManualScheduler scheduler;
    ManualExecutor executor;
    const auto engine = module.makeEngine(scheduler, executor);
    ASSERT_TRUE(engine);
    const auto answer = inspect(*engine, scheduler, QStringLiteral("/tmp/any.mp4"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->ok());
    EXPECT_TRUE(engine->makePlayer());
}

TEST(MediaModule, TheBuiltModuleLoadsAndInspectsFiles)
{
    // The path of the built library comes from a macro.
    MediaModule module(QStringLiteral(DRIFTPANE_MEDIA_MODULE));
    EXPECT_TRUE(module.error().isEmpty()) << module.error().toStdString();

    ManualScheduler scheduler;
    ThreadPoolExecutor executor;
    const auto engine = module.makeEngine(scheduler, executor);
    ASSERT_TRUE(engine);
    // A file that is no video: the module's own inspection answers, with FFmpeg's failure.
    const QString notAVideo = QStringLiteral(DRIFTPANE_MEDIA_MODULE);
    const auto answer = inspect(*engine, scheduler, notAVideo);
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->ok());
    executor.shutDown();
}

TEST(MediaModule, LiesBesideTheProgram)
{
    // The library sits in lib, beside bin, in a folder of its own.
    EXPECT_EQ(MediaModule::pathBeside(QStringLiteral("/opt/driftpane/bin")),
              QStringLiteral("/opt/driftpane/lib/driftpane/driftpane-media.so"));
}
