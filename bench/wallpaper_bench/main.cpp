// Processor time per second of wallpaper for the program (the optimised driftpane of this build tree) playing a
// 1920×1080 30 fps clip on a 1920×1080 virtual screen, with the neutral look and with the full look, against
// mpv --vo=x11 playing the same clip into a desktop-type window on the same screen in the same run (with lavfi
// filters standing in for the full look). Also: pictures put on the screen per second (X DAMAGE reports), resident
// memory, the X server's processor time, the time from launch to the first picture on screen (found by reading the
// screen back), and the program paused by its hot key: processor time, wake-ups (context switches of all its
// threads, from /proc/<pid>/task/*/status) and pictures per second; the time from SIGTERM to the program's exit;
// last, the program started under pcmanfm's desktop in an openbox session (as in LXDE), which hides the wallpaper.
// Targets: ratio to mpv <= 0.47 neutral and <= 0.40 full look, peak memory <= 0.7 of mpv's, first picture <= 250 ms;
// paused and hidden <= 1 wake-up per second and no pictures.
// Last line: ours / mpv, neutral look.

#include "DesktopTypeWindow.h"
#include "FirstPicture.h"
#include "FrameCounter.h"
#include "ProcessFigures.h"
#include "ScreenBench.h"
#include "tests/e2e/DesktopSession.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/support/XInput.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/e2e/ScreenWatch.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <unistd.h>
#include <vector>

using namespace dp;
using namespace dp::test;
using namespace dp::bench;

namespace {

const QSize screenSize(1920, 1080);
constexpr int measuredSeconds = 20;
constexpr int pausedSeconds = 10;
constexpr int warmUpMs = 2000; // past the fade-in and the first loads
constexpr int firstPictureTimeoutMs = 20000;

const QJsonObject fullLook{
    {QStringLiteral("blurAmount"), 6},          {QStringLiteral("saturation"), 1.2},
    {QStringLiteral("wallpaperBrightness"), 1.1}, {QStringLiteral("grainAmount"), 0.25},
    {QStringLiteral("vignetteAmount"), 0.45},   {QStringLiteral("tintIntensity"), 0.25},
    {QStringLiteral("tintColorHex"), QStringLiteral("#3A1500")},
};

// The full look for mpv: Gaussian blur of sigma 6, saturation 1.2, exposure x1.117 (brightness 1.1) and a 25 %
// #3A1500 tint folded into one table per plane, fine temporal grain, and a vignette.
const QString mpvFullLook = QStringLiteral(
    "lavfi=[gblur=sigma=6,eq=saturation=1.2,"
    "lutyuv=y=0.83775*(val-16)+22.375:u=0.83775*(val-128)+124.325:v=0.83775*(val-128)+132.44,"
    "noise=alls=10:allf=t+u,vignette=angle=PI/4]");

struct Figures {
    QString label;
    bool ok = false;
    double firstPictureMs = -1;
    double quitMs = -1; // SIGTERM to exit
    double processorPerSecond = 0;
    double serverPerSecond = 0;
    double picturesPerSecond = 0;
    double wakeupsPerSecond = 0;
    double residentMB = 0;
    double peakResidentMB = 0;
    int threads = 0;
};


// Counts pictures while the event loop runs for `milliseconds`.
void countFor(FrameCounter& counter, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        letEventsRun(int(std::min<qint64>(100, milliseconds - clock.elapsed())));
        counter.collect();
    }
}

// The figures of a player that shows pictures on the screen, over `seconds` from now.
void measure(Figures& figures, qint64 pid, qint64 server, FrameCounter& counter, int seconds)
{
    counter.reset();
    const ProcessFigures before = processFigures(pid);
    const ProcessFigures serverBefore = processFigures(server);
    QElapsedTimer clock;
    clock.start();
    countFor(counter, seconds * 1000);
    const ProcessFigures after = processFigures(pid);
    const ProcessFigures serverAfter = processFigures(server);
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    figures.ok = before.valid && after.valid;
    figures.processorPerSecond = (after.processorSeconds - before.processorSeconds) / elapsed;
    figures.serverPerSecond = (serverAfter.processorSeconds - serverBefore.processorSeconds) / elapsed;
    figures.picturesPerSecond = counter.pictures() / elapsed;
    figures.wakeupsPerSecond = double(after.contextSwitches - before.contextSwitches) / elapsed;
    figures.residentMB = double(after.residentKiB) / 1024;
    figures.peakResidentMB = double(after.peakResidentKiB) / 1024;
    figures.threads = after.threads;
}

struct Bench : ScreenBench {
    Bench() : ScreenBench(screenSize) {}

    FrameCounter counter{display.name()};
    qint64 server = xServerPid();

    // Starts the program on the clip, notes when its first picture shows, and lets it warm up.
    bool launch(DriftpaneProcess& program, Figures& figures)
    {
        QElapsedTimer clock;
        clock.start();
        if (!program.start({clip}))
            return false;
        figures.firstPictureMs = waitForFirstPicture(probe, screenSize, clock, firstPictureTimeoutMs);
        countFor(counter, warmUpMs);
        return true;
    }

    // SIGTERM, noting how long the program takes to end; true when it ended by itself with status 0.
    static bool quit(DriftpaneProcess& program, Figures& figures)
    {
        QElapsedTimer clock;
        clock.start();
        program.terminate();
        if (!program.waitForExit(10000))
            return false;
        figures.quitMs = double(clock.nsecsElapsed()) / 1e6;
        return program.exitedCleanly();
    }

    Figures driftpane(const QString& label, const QJsonObject& settings)
    {
        Figures figures{label};
        ProgramHome home(settings);
        DriftpaneProcess program(home, surroundings());
        if (!launch(program, figures))
            return figures;
        measure(figures, program.pid(), server, counter, measuredSeconds);
        figures.ok = figures.ok && quit(program, figures) && figures.firstPictureMs >= 0;
        if (!figures.ok)
            std::fprintf(stderr, "%s: %s\n%s\n", qPrintable(label), qPrintable(program.exitDescription()),
                         qPrintable(program.errorOutput()));
        waitUntilEmpty();
        return figures;
    }

    Figures mpv(const QString& label, const QString& filters)
    {
        Figures figures{label};
        DesktopTypeWindow window(display.name());
        QProcess player;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        player.setProcessEnvironment(environment);
        player.setStandardOutputFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                              QStringLiteral("--wid=%1").arg(window.id()), QStringLiteral("--vo=x11"),
                              QStringLiteral("--loop=inf"), QStringLiteral("--no-audio"), QStringLiteral("--hwdec=no"),
                              QStringLiteral("--osd-level=0"), QStringLiteral("--no-input-terminal"),
                              QStringLiteral("--input-default-bindings=no")};
        if (!filters.isEmpty())
            arguments << QStringLiteral("--vf=") + filters;
        QElapsedTimer launch;
        launch.start();
        player.start(QStringLiteral("mpv"), arguments << clip);
        if (!window.id() || !player.waitForStarted(10000))
            return figures;
        figures.firstPictureMs = waitForFirstPicture(probe, screenSize, launch, firstPictureTimeoutMs);
        countFor(counter, warmUpMs);
        measure(figures, player.processId(), server, counter, measuredSeconds);
        figures.ok = figures.ok && player.state() == QProcess::Running && figures.firstPictureMs >= 0;
        player.terminate();
        if (!player.waitForFinished(10000))
            player.kill();
        player.waitForFinished(5000);
        return figures;
    }

    // The program playing (into `playing`), then paused by its hot key.
    Figures pausedDriftpane(Figures& playing)
    {
        Figures figures{QStringLiteral("driftpane paused")};
        ProgramHome home;
        DriftpaneProcess program(home, surroundings());
        if (!launch(program, figures))
            return figures;
        measure(playing, program.pid(), server, counter, 5);

        const bool pressed = typeKeys(display.name(), QStringLiteral("ctrl+alt+super+p"));
        ScreenWatch watch(probe);
        const bool still = pressed && watch.waitUntilStill(15000);
        letEventsRun(1000);
        measure(figures, program.pid(), server, counter, pausedSeconds);
        figures.ok = figures.ok && still && quit(program, figures);
        waitUntilEmpty();
        return figures;
    }

    // The program started under pcmanfm's desktop in an openbox session: it should tell so and stay paused. Last,
    // as the window manager leaves its marks on the screen.
    Figures underDesktopIcons()
    {
        Figures figures{QStringLiteral("driftpane under icons")};
        WindowManager manager(display.name(), bus.address());
        DesktopIcons icons(display.name(), bus.address());
        if (!manager.start() || !manager.waitUntilManaging(10000) || !icons.start() || !icons.waitForDesktop(10000)) {
            std::fprintf(stderr, "under icons: openbox or pcmanfm could not be started\n");
            return figures;
        }
        ProgramHome home;
        DriftpaneProcess program(home, surroundings());
        if (!program.start({clip}))
            return figures;
        const bool told = waitUntil(
            [&] { return program.errorOutput().contains(QStringLiteral("draws its own desktop")); },
            firstPictureTimeoutMs);
        countFor(counter, warmUpMs);
        measure(figures, program.pid(), server, counter, pausedSeconds);
        figures.ok = figures.ok && told && quit(program, figures);
        icons.stop();
        manager.stop();
        return figures;
    }
};

void print(const Figures& f)
{
    const QByteArray first = f.firstPictureMs < 0 ? QByteArray("-") : QByteArray::number(f.firstPictureMs, 'f', 1);
    std::printf("%-22s %8.3f %9.1f %8.1f %8.1f %8.1f %8.3f %9s %4d%s\n", qPrintable(f.label), f.processorPerSecond,
                f.picturesPerSecond, f.wakeupsPerSecond, f.residentMB, f.peakResidentMB, f.serverPerSecond,
                first.constData(), f.threads, f.ok ? "" : "  (FAILED)");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    keepFixturesBesideProgram();
    Bench bench;
    if (!bench.prepare("wallpaper_bench"))
        return 1;
    std::printf("screen %dx%d, clip 1920x1080 30 fps H.264 (10 s, looping), %d s measured after %.0f s%s\n",
                screenSize.width(), screenSize.height(), measuredSeconds, warmUpMs / 1000.0,
                bench.counter.isWatching() ? "" : " (no DAMAGE: pictures not counted)");
    std::fflush(stdout);

    const Figures oursNeutral = bench.driftpane(QStringLiteral("driftpane neutral"), QJsonObject());
    const Figures mpvNeutral = bench.mpv(QStringLiteral("mpv neutral"), QString());
    const Figures oursFull = bench.driftpane(QStringLiteral("driftpane full look"), fullLook);
    const Figures mpvFull = bench.mpv(QStringLiteral("mpv full look"), mpvFullLook);
    Figures playing{QStringLiteral("driftpane playing"), true}; // the paused run's first seconds
    const Figures paused = bench.pausedDriftpane(playing);
    const Figures underIcons = bench.underDesktopIcons();

    std::printf("\n%-22s %8s %9s %8s %8s %8s %8s %9s %4s\n", "", "cpu-s/s", "pictures", "wakeups", "RSS MB",
                "peak MB", "Xvfb c/s", "first ms", "thr");
    for (const Figures& f : {oursNeutral, mpvNeutral, oursFull, mpvFull, playing, paused, underIcons})
        print(f);

    const double neutralRatio = oursNeutral.processorPerSecond / mpvNeutral.processorPerSecond;
    const double fullRatio = oursFull.processorPerSecond / mpvFull.processorPerSecond;
    const double firstPicture =
        median({oursNeutral.firstPictureMs, oursFull.firstPictureMs, paused.firstPictureMs});
    const double peak = std::max({oursNeutral.peakResidentMB, oursFull.peakResidentMB, paused.peakResidentMB});
    std::printf("\nwake-ups: context switches of all threads per second (/proc/<pid>/task/*/status)\n");
    std::printf("pictures: drawings on the screen per second (DAMAGE reports on the root window)\n");
    std::printf("first picture, driftpane, median of 3 launches: %.1f ms   (target <= 250)\n", firstPicture);
    std::printf("quitting on SIGTERM, driftpane, median of 3 runs: %.1f ms (neutral %.1f, full look %.1f, paused "
                "%.1f)\n",
                median({oursNeutral.quitMs, oursFull.quitMs, paused.quitMs}), oursNeutral.quitMs, oursFull.quitMs,
                paused.quitMs);
    const double mpvPeak = std::max(mpvNeutral.peakResidentMB, mpvFull.peakResidentMB);
    std::printf("peak resident memory, driftpane: %.1f MB, %.2f of mpv's %.1f MB   (target <= 0.7)\n", peak,
                mpvPeak > 0 ? peak / mpvPeak : 0.0, mpvPeak);
    std::printf("paused: %.4f cpu-s/s, %.2f wake-ups/s, %.2f pictures/s   (target <= 1 wake-up/s, no pictures)\n",
                paused.processorPerSecond, paused.wakeupsPerSecond, paused.picturesPerSecond);
    std::printf("under another program's desktop: %.4f cpu-s/s, %.2f wake-ups/s   (target <= 1 wake-up/s)\n",
                underIcons.processorPerSecond, underIcons.wakeupsPerSecond);
    std::printf("full look ratio to mpv: %.2f   (target <= 0.40)\n", fullRatio);
    std::printf("neutral look ratio to mpv: %.2f   (target <= 0.47)\n", neutralRatio);
    const bool allRan = oursNeutral.ok && mpvNeutral.ok && oursFull.ok && mpvFull.ok && paused.ok && underIcons.ok;
    if (!allRan)
        std::printf("some runs failed (marked above)\n");
    std::printf("ratio: %.2f\n", neutralRatio);
    return allRan ? 0 : 1;
}
