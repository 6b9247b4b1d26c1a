// The dashboard's cost, with the program (the optimised driftpane of this build tree) playing a 1920×1080 30 fps
// clip as the wallpaper of a 1920×1080 virtual screen and the dashboard open on Now Playing beside it:
//   (a) nothing animating in the dashboard (the wallpaper paused by its hot key, so the sidebar's meter rests):
//       the frames the dashboard draws (X DAMAGE on its view) and the program's processor time, over 20 s;
//   (b) the sidebar's meter pulsing over the playing wallpaper: the processor time the open dashboard adds, against
//       the same program with the dashboard closed, 20 s each, twice, interleaved (median of the two);
//   (c) opening the dashboard (asked for over D-Bus, as a second launch does) until its first frame is on screen:
//       the first opening in a process (the QML engine made then) and later ones;
//   (d) the Settings page at rest, each of its five tabs in turn (the wallpaper still paused): the frames the
//       dashboard draws over 5 s per tab.
// Both scene graph backends are measured for (b): the software renderer the program chooses, and OpenGL (on
// llvmpipe where the machine has no graphics driver).
// Targets: (a) and (d) no frames; (b) at most 0.04 processor-seconds per second; (c) under 250 ms.
// Argument "open": only (c). Last line: (b) with the software renderer / 0.04 (for "open": (c) first / 250 ms).

#include "../wallpaper_bench/DashboardBench.h"
#include "../wallpaper_bench/FirstPicture.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/e2e/ScreenWatch.h"
#include "tests/support/VideoClips.h"
#include "tests/support/XInput.h"
#include "tests/ui/settings/SettingsGeometry.h"
#include "tests/ui/support/DashboardGeometry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace dp;
using namespace dp::test;
using namespace dp::bench;

namespace {

const QSize screenSize(1920, 1080);
constexpr QSize dashboardContent = DashboardBench::dashboardContent;
constexpr int measuredSeconds = 20;
constexpr int settingsTabSeconds = 5;
constexpr int warmUpMs = 2000;
constexpr int reopenings = 8;
constexpr double targetAdded = 0.04;
constexpr double targetOpenMs = 250;

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using Span = DashboardBench::Span;

struct Result {
    const char* backend;
    bool ok = false;
    Span open1, closed1, open2, closed2;
    // The mean of the two pairs.
    double added() const { return ((open1.processor - closed1.processor) + (open2.processor - closed2.processor)) / 2; }
    double addedServer() const { return ((open1.server - closed1.server) + (open2.server - closed2.server)) / 2; }
};

// (b) for one backend: the program launched with its dashboard, measured open and closed in turn.
Result pulsing(DashboardBench& bench, const char* backend, const QString& rhiBackend)
{
    Result result{backend};
    ProgramHome home;
    DriftpaneProcess program(home, bench.surroundings());
    if (!rhiBackend.isEmpty())
        program.setEnvironmentValue(QStringLiteral("QSG_RHI_BACKEND"), rhiBackend);
    QElapsedTimer clock;
    clock.start();
    if (!program.start({bench.clip}, DriftpaneProcess::Launch::user))
        return result;
    const qint64 pid = program.pid();
    if (waitForFirstPicture(bench.probe, screenSize, 300, clock, DashboardBench::timeoutMs) < 0 ||
        !bench.waitForDashboard(pid).window) {
        std::fprintf(stderr, "%s\n", qPrintable(program.errorOutput()));
        return result;
    }
    letEventsRun(warmUpMs);
    result.open1 = bench.measure(pid, bench.viewWindow(pid), measuredSeconds);
    bench.closeDashboard(pid);
    letEventsRun(warmUpMs);
    result.closed1 = bench.measure(pid, 0, measuredSeconds);
    bench.open(pid);
    letEventsRun(warmUpMs);
    result.open2 = bench.measure(pid, bench.viewWindow(pid), measuredSeconds);
    bench.closeDashboard(pid);
    letEventsRun(warmUpMs);
    result.closed2 = bench.measure(pid, 0, measuredSeconds);
    program.terminate();
    result.ok = program.waitForExit(20000) && program.exitedCleanly();
    bench.waitUntilEmpty();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    keepFixturesBesideProgram();
    DashboardBench bench(screenSize);
    if (!bench.prepare("dashboard_bench"))
        return 1;
    std::printf("screen %dx%d, clip 1920x1080 30 fps H.264, dashboard %dx%d on Now Playing\n", screenSize.width(),
                screenSize.height(), dashboardContent.width(), dashboardContent.height());
    std::fflush(stdout);

    // (c) and (a): a login launch (no window), then the dashboard opened from outside, closed and opened again.
    std::vector<double> laterOpens;
    std::vector<double> laterProcessor;
    double firstOpen = -1;
    double firstProcessor = 0;
    Span still;
    std::vector<double> settingsFrames;
    bool stillOk = false;
    {
        ProgramHome home;
        DriftpaneProcess program(home, bench.surroundings());
        QElapsedTimer clock;
        clock.start();
        if (!program.start({bench.clip}) ||
            waitForFirstPicture(bench.probe, screenSize, clock, DashboardBench::timeoutMs) < 0) {
            std::printf("the program did not start\n%s\n", qPrintable(program.errorOutput()));
            return 1;
        }
        letEventsRun(warmUpMs);
        const qint64 pid = program.pid();
        const DashboardBench::Opening first = bench.open(pid);
        firstOpen = first.ms;
        firstProcessor = first.processorMs;
        for (int i = 0; i < reopenings; ++i) {
            letEventsRun(500);
            bench.closeDashboard(pid);
            letEventsRun(500);
            const DashboardBench::Opening later = bench.open(pid);
            laterOpens.push_back(later.ms);
            laterProcessor.push_back(later.processorMs);
        }
        // (a): the wallpaper paused by its hot key; the dashboard stays open on Now Playing.
        typeKeys(bench.display.name(), QStringLiteral("ctrl+alt+super+p"));
        letEventsRun(warmUpMs);
        still = bench.measure(pid, bench.viewWindow(pid), measuredSeconds);
        // (d): the Settings row, then each tab's button, the pointer left where it clicked.
        const QPoint dashboardAt = bench.dashboard(pid).area.topLeft();
        click(bench.display.name(), dashboardAt + dashboard::rowPoint(5));
        for (int tab = 0; tab < 5; ++tab) {
            click(bench.display.name(), dashboardAt + QPoint(dashboard::sidebarWidth, 0) + settingsLayout::tab(tab));
            letEventsRun(warmUpMs);
            settingsFrames.push_back(bench.measure(pid, bench.viewWindow(pid), settingsTabSeconds).frames);
        }
        program.terminate();
        stillOk = program.waitForExit(20000) && program.exitedCleanly();
        bench.waitUntilEmpty();
    }

    const bool onlyOpening = argc > 1 && QByteArray(argv[1]) == "open";
    const Result software = onlyOpening ? Result{"software"} : pulsing(bench, "software", QString());
    const Result opengl = onlyOpening ? Result{"opengl"} : pulsing(bench, "opengl", QStringLiteral("opengl"));

    std::printf("\n(a) nothing animating (wallpaper paused), %d s: dashboard frames %.2f/s, program %.4f CPU-s/s, "
                "X server %.4f CPU-s/s%s\n",
                measuredSeconds, still.frames, still.processor, still.server, stillOk ? "" : "  (FAILED)");
    std::printf("\n(b) meter pulsing over the playing wallpaper, %d s each, twice        program CPU-s/s   X server "
                "CPU-s/s   dashboard frames/s\n",
                measuredSeconds);
    for (const Result* r : {&software, &opengl}) {
        std::printf("    %-8s dashboard open    %.4f / %.4f      %.4f / %.4f      %.1f / %.1f%s\n", r->backend,
                    r->open1.processor, r->open2.processor, r->open1.server, r->open2.server, r->open1.frames,
                    r->open2.frames, r->ok ? "" : "  (FAILED)");
        std::printf("    %-8s dashboard closed  %.4f / %.4f      %.4f / %.4f\n", r->backend, r->closed1.processor,
                    r->closed2.processor, r->closed1.server, r->closed2.server);
        std::printf("    %-8s added by the dashboard: program %.4f CPU-s/s, X server %.4f CPU-s/s   (target <= %.2f)\n",
                    r->backend, r->added(), r->addedServer(), targetAdded);
    }
    std::printf("\n(c) opening the dashboard until its first frame: first in the process %.1f ms (program's processor "
                "time %.0f ms), later ones median %.1f ms (min %.1f, max %.1f, %d; processor median %.0f ms)   "
                "(target < %.0f)\n",
                firstOpen, firstProcessor, median(laterOpens), *std::min_element(laterOpens.begin(), laterOpens.end()),
                *std::max_element(laterOpens.begin(), laterOpens.end()), int(laterOpens.size()),
                median(laterProcessor), targetOpenMs);
    if (!settingsFrames.empty()) {
        std::printf("\n(d) the Settings page at rest, %d s per tab: dashboard frames/s", settingsTabSeconds);
        const char* tabs[] = {"General", "Playback", "Look", "Automation", "About"};
        for (std::size_t tab = 0; tab < settingsFrames.size(); ++tab)
            std::printf("  %s %.2f", tabs[tab], settingsFrames[tab]);
        std::printf("%s\n", *std::max_element(settingsFrames.begin(), settingsFrames.end()) > 0 ? "  (FAILED)" : "");
    }
    if (onlyOpening) {
        std::printf("ratio: %.2f\n", firstOpen > 0 ? firstOpen / targetOpenMs : 99.0);
        return firstOpen > 0 ? 0 : 1;
    }
    const bool ok = stillOk && software.ok && firstOpen > 0;
    std::printf("ratio: %.2f\n", ok ? std::max(software.added(), 0.0) / targetAdded : 99.0);
    return ok ? 0 : 1;
}
