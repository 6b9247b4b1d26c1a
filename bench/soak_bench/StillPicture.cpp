/*
 * Measures the processor time of a wallpaper whose picture never changes. It has the controller
 * play a generated one-frame clip and waits up to 20 s until the primary renderer's slot reveals
 * it, then lets 2 s pass. It then reads the process's CPU seconds and context switches before and
 * after 10 s of undisturbed event loop, divides both by the measured seconds, and compares the CPU
 * rate with the 0.01 target.
 */
#include "StillPicture.h"

#include "../wallpaper_bench/ProcessFigures.h"
#include "engine/WallpaperController.h"
#include "engine/WallpaperRenderer.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace dp::bench {

namespace {

constexpr double target = 0.01; // CPU-s per s
constexpr int settleMs = 2000;  // past the fade-in
constexpr int measuredMs = 10000;

// Lets the program run undisturbed: no polling of our own while it does.
void runFor(int milliseconds)
{
    // A nested loop keeps delivering the program's timers and events, and the single shot ends it
    // after the given time.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool shows(const WallpaperController& controller, const QString& clip)
{
    const auto renderer = controller.primaryRenderer();
    return controller.currentVideoURL() == clip && !controller.isLoading() && renderer && renderer->slot
           && renderer->slot->revealed;
}

} // namespace

double measureStillPicture(WallpaperController& controller)
{
    test::ClipSpec spec;
    spec.picture = test::ClipSpec::Picture::moving;
    spec.size = QSize(320, 180);
    // One thirtieth of a second, so the clip holds a single picture that looping repeats.
    spec.seconds = 1.0 / 30;
    const QString clip = test::clipPath(spec);
    controller.playSingle(clip);
    if (!test::waitUntil([&] { return shows(controller, clip); }, 20000)) {
        std::printf("one-picture wallpaper: never shown (last error: %s)\n", qPrintable(controller.lastError()));
        return 99;
    }
    runFor(settleMs);

    const ProcessFigures before = processFigures(getpid());
    QElapsedTimer clock;
    clock.start();
    runFor(measuredMs);
    const ProcessFigures after = processFigures(getpid());
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double processor = (after.processorSeconds - before.processorSeconds) / seconds;
    const double wakeups = double(after.contextSwitches - before.contextSwitches) / seconds;
    std::printf("one-picture wallpaper (a one-frame clip, looping): %.4f CPU-s per s, %.1f wake-ups per s\n", processor,
                wakeups);
    // For example, 0.005 CPU-s per s gives a ratio of 0.5, and anything above 1 misses the target.
    const double ratio = processor / target;
    std::printf("one-picture wallpaper: %.4f (target %.2f) ratio %.2f\n", processor, target, ratio);
    std::fflush(stdout);
    return ratio;
}

} // namespace dp::bench
