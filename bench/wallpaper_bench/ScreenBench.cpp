/*
 * Sets up the surroundings the benchmarks share, checks them and produces the test clip, printing
 * why when something is missing.
 */
#include "ScreenBench.h"

#include "tests/e2e/ScreenWatch.h"
#include "tests/support/VideoClips.h"

#include <QFile>
#include <cstdio>

namespace dp::bench {

// probe is built from display.name(), so display must be declared before probe, as it is.
ScreenBench::ScreenBench(QSize size) : screen(size), display(size), probe(display.name()) {}

bool ScreenBench::prepare(const char* name)
{
    if (!display.isRunning() || !bus.isRunning() || !probe.isConnected()) {
        std::printf("%s: needs Xvfb and dbus-daemon\n", name);
        return false;
    }
    if (!QFile::exists(test::DriftpaneProcess::programPath())) {
        std::printf("%s: no program at %s\n", name, qPrintable(test::DriftpaneProcess::programPath()));
        return false;
    }
    std::printf("making the clip (once)...\n");
    std::fflush(stdout);
    test::ClipSpec spec;
    spec.picture = test::ClipSpec::Picture::moving;
    spec.size = QSize(1920, 1080);
    spec.seconds = 10;
    spec.quality = QStringLiteral("veryfast");
    clip = test::clipPath(spec);
    // An empty path means the clip could not be made.
    return !clip.isEmpty();
}

bool ScreenBench::waitUntilEmpty()
{
    test::ScreenWatch watch(probe);
    // Gives up after 10 seconds.
    return watch.waitUntilEmpty(10000);
}

} // namespace dp::bench
