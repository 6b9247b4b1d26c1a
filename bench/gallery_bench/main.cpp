// The Live Wallpapers page's cost, with the program (the optimised driftpane of this build tree, whose preset videos
// are 3840×2160 with their preview copies) playing a 1920×1080 30 fps clip as the wallpaper of a 1920×1080 virtual
// screen and its dashboard open on Live Wallpapers beside it:
//   (a) the page open with the hero's preview playing and the pointer off the grid: the processor time the open
//       page adds to the program against the same program with the dashboard closed, 20 s each, twice,
//       interleaved (mean of the two pairs); and the frames of the page below the hero (the chips and the
//       still grid), which must be none;
//   (b) the pointer resting on a card, whose preview plays too: what that adds to (a), 20 s each time;
//   (a') for comparison, the dashboard open on Now Playing (whose meter pulses while the wallpaper plays): what
//       the dashboard alone adds, of which (a) is the gallery's share;
//   (c) the screen locked (the screen saver says so on the bus): the program's processor time with the page open,
//       which rests (previews and wallpaper paused) as when nothing is shown.
// Targets: (a) at most 0.12 processor-seconds per second and no frames below the hero; (b) at most 0.05.
// Last line: (a) / 0.12.

#include "../wallpaper_bench/DashboardBench.h"
#include "../wallpaper_bench/FirstPicture.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/e2e/ScreenWatch.h"
#include "tests/support/FakeBusService.h"
#include "tests/support/VideoClips.h"
#include "tests/support/XInput.h"
#include "tests/ui/gallery/GalleryGeometry.h"
#include "tests/ui/support/DashboardGeometry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

using namespace dp;
using namespace dp::test;
using namespace dp::bench;

namespace {

const QSize screenSize(1920, 1080);
constexpr QSize dashboardContent = DashboardBench::dashboardContent;
constexpr int measuredSeconds = 20;
constexpr int warmUpMs = 3000;
constexpr double targetOpen = 0.12;
constexpr double targetHover = 0.05;

const QString screenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");

using Span = DashboardBench::Span;
using Shown = DashboardBench::Shown;

// The part of the dashboard's view below the hero: the chips and the grid of cards, which stay still.
const QRect belowHero(dashboard::sidebarWidth, gallery::heroHeight, dashboardContent.width(),
                      dashboardContent.height() - gallery::heroHeight);

// Opens the dashboard as a second launch does, on the page of sidebar row `row` (Live Wallpapers unless told); the
// pointer rests on the sidebar's empty part.
Shown openGallery(DashboardBench& bench, qint64 pid, int row = 1)
{
    const Shown shown = bench.dashboard(pid).window ? bench.waitForDashboard(pid) : bench.open(pid).shown;
    if (!shown.view)
        return {};
    const QString display = bench.display.name();
    click(display, shown.area.topLeft() + dashboard::rowPoint(row));
    const QPoint chip = shown.area.topLeft() + QPoint(dashboard::sidebarWidth, 0) + gallery::chipRowPoint();
    if (!bench.waitFor([&] {
            return isCloseTo(bench.probe.pixelColor(shown.area.topLeft() + dashboard::rowPoint(row)),
                             dashboard::selectedRowFill(), 3) &&
                   (row != 1 || isCloseTo(bench.probe.pixelColor(chip), gallery::selectedChipFill(), 4));
        }))
        return {};
    moveMouse(display, shown.area.topLeft() + QPoint(dashboard::sidebarWidth / 2, 400));
    return shown;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    keepFixturesBesideProgram();
    DashboardBench bench(screenSize);
    if (!bench.prepare("gallery_bench"))
        return 1;
    FakeBusService screenSaver(bench.bus.connect(), screenSaverName);
    std::printf("screen %dx%d, wallpaper clip 1920x1080 30 fps H.264, dashboard %dx%d on Live Wallpapers, "
                "%d s per figure\n",
                screenSize.width(), screenSize.height(), dashboardContent.width(), dashboardContent.height(),
                measuredSeconds);
    std::fflush(stdout);

    ProgramHome home;
    DriftpaneProcess program(home, bench.surroundings());
    QElapsedTimer clock;
    clock.start();
    if (!program.start({bench.clip}, DriftpaneProcess::Launch::user) ||
        waitForFirstPicture(bench.probe, screenSize, 300, clock, DashboardBench::timeoutMs) < 0) {
        std::printf("the program did not start\n%s\n", qPrintable(program.errorOutput()));
        return 1;
    }
    const qint64 pid = program.pid();

    Span nowPlaying[2], open[2], closed[2], hovered[2];
    bool ok = true;
    for (int round = 0; round < 2 && ok; ++round) {
        const Shown first = openGallery(bench, pid, 0);
        letEventsRun(warmUpMs);
        nowPlaying[round] = bench.measure(pid, first.view, measuredSeconds, belowHero);
        const Shown shown = openGallery(bench, pid);
        if (!shown.view) {
            std::printf("the gallery did not show\n%s\n", qPrintable(program.errorOutput()));
            ok = false;
            break;
        }
        letEventsRun(warmUpMs);
        open[round] = bench.measure(pid, shown.view, measuredSeconds, belowHero);
        moveMouse(bench.display.name(), shown.area.topLeft() + QPoint(dashboard::sidebarWidth, 0) +
                                            gallery::cardMediaPoint(0));
        letEventsRun(warmUpMs);
        hovered[round] = bench.measure(pid, shown.view, measuredSeconds, belowHero);
        moveMouse(bench.display.name(), shown.area.topLeft() + QPoint(dashboard::sidebarWidth / 2, 400));
        ok = bench.closeDashboard(pid);
        letEventsRun(warmUpMs);
        closed[round] = bench.measure(pid, 0, measuredSeconds, belowHero);
    }

    // (c): locked with the page open.
    Span locked;
    if (ok) {
        const Shown shown = openGallery(bench, pid);
        ok = shown.view != 0;
        letEventsRun(warmUpMs);
        screenSaver.emitSignal(screenSaverPath, screenSaverName, QStringLiteral("ActiveChanged"), {true});
        letEventsRun(warmUpMs);
        locked = bench.measure(pid, shown.view, measuredSeconds, belowHero);
        screenSaver.emitSignal(screenSaverPath, screenSaverName, QStringLiteral("ActiveChanged"), {false});
    }
    program.terminate();
    ok = program.waitForExit(20000) && program.exitedCleanly() && ok;
    bench.waitUntilEmpty();

    const double addedOpen = ((open[0].processor - closed[0].processor) + (open[1].processor - closed[1].processor)) / 2;
    const double addedHover = ((hovered[0].processor - open[0].processor) + (hovered[1].processor - open[1].processor)) / 2;
    std::printf("\n                                      program CPU-s/s    dashboard frames/s   frames below the hero/s\n");
    std::printf("(a) gallery open, hero preview       %.4f / %.4f      %5.1f / %5.1f        %.2f / %.2f\n",
                open[0].processor, open[1].processor, open[0].frames, open[1].frames, open[0].framesInArea,
                open[1].framesInArea);
    std::printf("    dashboard closed                 %.4f / %.4f\n", closed[0].processor, closed[1].processor);
    std::printf("    added by the open gallery: %.4f CPU-s/s (target <= %.2f); frames below the hero %s\n", addedOpen,
                targetOpen, open[0].framesInArea == 0 && open[1].framesInArea == 0 ? "none" : "SOME");
    std::printf("(a') dashboard open on Now Playing %.4f / %.4f      %5.1f / %5.1f\n", nowPlaying[0].processor,
                nowPlaying[1].processor, nowPlaying[0].frames, nowPlaying[1].frames);
    std::printf("    the gallery's share (a) - (a'): %.4f CPU-s/s\n",
                ((open[0].processor - nowPlaying[0].processor) + (open[1].processor - nowPlaying[1].processor)) / 2);
    std::printf("(b) pointer resting on a card        %.4f / %.4f      %5.1f / %5.1f\n", hovered[0].processor,
                hovered[1].processor, hovered[0].frames, hovered[1].frames);
    std::printf("    added by the card's preview: %.4f CPU-s/s (target <= %.2f)\n", addedHover, targetHover);
    std::printf("(c) screen locked, gallery open      %.4f CPU-s/s, dashboard frames %.2f/s\n", locked.processor,
                locked.frames);
    std::printf("%s", ok ? "" : "(FAILED)\n");
    std::printf("ratio: %.2f\n", ok ? std::max(addedOpen, 0.0) / targetOpen : 99.0);
    return ok ? 0 : 1;
}
