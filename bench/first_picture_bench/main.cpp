// Time from launch to the first picture on screen, over many launches (one launch of the wallpaper benchmark is at
// the mercy of whatever else the machine does at that moment): the program (the optimised driftpane of this build
// tree) opening a 1920×1080 30 fps clip on a 1920×1080 virtual screen, as a first launch in a new home (the legacy
// clean-up runs) and as a later launch in the same home, both as login launches (no window), and as a later launch
// by the user, which opens the dashboard too (the picture is looked for left of the dashboard); mpv --vo=x11 opening the same clip into a desktop-type
// window as the peer; and the floor that no work of ours can lower: the program started on a display that does not
// exist, which loads every shared library, runs the static initialisers and gives up in the Qt platform plugin.
// Arguments: the number of launches of each kind (default 9). Target: median first picture <= 300 ms.
// Last line: median of the first launches / 300 ms.

#include "../wallpaper_bench/DesktopTypeWindow.h"
#include "../wallpaper_bench/FirstPicture.h"
#include "../wallpaper_bench/ScreenBench.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/support/VideoClips.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

using namespace dp;
using namespace dp::test;
using namespace dp::bench;

namespace {

const QSize screenSize(1920, 1080);
constexpr int firstPictureTimeoutMs = 20000;
constexpr double targetMs = 300;

struct Series {
    const char* label;
    std::vector<double> ms;
    int failures = 0;

    void add(double value)
    {
        if (value < 0)
            ++failures;
        else
            ms.push_back(value);
    }
    double median() const
    {
        if (ms.empty())
            return -1;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double minimum() const { return ms.empty() ? -1 : *std::min_element(ms.begin(), ms.end()); }
    double maximum() const { return ms.empty() ? -1 : *std::max_element(ms.begin(), ms.end()); }
};

struct Bench : ScreenBench {
    Bench() : ScreenBench(screenSize) {}

    double driftpane(const ProgramHome& home, DriftpaneProcess::Launch launch = DriftpaneProcess::Launch::login)
    {
        DriftpaneProcess program(home, surroundings());
        QElapsedTimer clock;
        clock.start();
        if (!program.start({clip}, launch))
            return -1;
        // The dashboard, when it opens, lies in the middle of the screen: the wallpaper shows left of it.
        const int width = launch == DriftpaneProcess::Launch::user ? 400 : screenSize.width();
        const double ms = waitForFirstPicture(probe, screenSize, width, clock, firstPictureTimeoutMs);
        program.terminate();
        if (!program.waitForExit(10000) || !program.exitedCleanly()) {
            std::fprintf(stderr, "driftpane: %s\n%s\n", qPrintable(program.exitDescription()),
                         qPrintable(program.errorOutput()));
            return -1;
        }
        waitUntilEmpty();
        return ms;
    }

    double mpv()
    {
        DesktopTypeWindow window(display.name());
        QProcess player;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        player.setProcessEnvironment(environment);
        player.setStandardOutputFile(QProcess::nullDevice());
        player.setStandardErrorFile(QProcess::nullDevice());
        const QStringList arguments{QStringLiteral("--no-config"), QStringLiteral("--really-quiet"),
                                    QStringLiteral("--wid=%1").arg(window.id()), QStringLiteral("--vo=x11"),
                                    QStringLiteral("--loop=inf"), QStringLiteral("--no-audio"),
                                    QStringLiteral("--hwdec=no"), QStringLiteral("--osd-level=0"),
                                    QStringLiteral("--no-input-terminal"),
                                    QStringLiteral("--input-default-bindings=no"), clip};
        QElapsedTimer clock;
        clock.start();
        player.start(QStringLiteral("mpv"), arguments);
        if (!window.id() || !player.waitForStarted(10000))
            return -1;
        const double ms = waitForFirstPicture(probe, screenSize, clock, firstPictureTimeoutMs);
        player.terminate();
        if (!player.waitForFinished(10000))
            player.kill();
        player.waitForFinished(5000);
        return ms;
    }

    // From start to exit of the program on a display nobody serves.
    double floor(const ProgramHome& home)
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":65000"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home.home());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configHome());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtimeDirectory());
        program.setProcessEnvironment(environment);
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(QProcess::nullDevice());
        program.setChildProcessModifier([] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none); // the plugin's failure aborts: no core file
        });
        QElapsedTimer clock;
        clock.start();
        program.start(DriftpaneProcess::programPath(), {QStringLiteral("--login"), clip});
        if (!program.waitForFinished(20000))
            return -1;
        return double(clock.nsecsElapsed()) / 1e6;
    }
};

void print(const Series& s)
{
    std::printf("%-34s %8.1f %8.1f %8.1f %5zu%s\n", s.label, s.median(), s.minimum(), s.maximum(), s.ms.size(),
                s.failures ? "  (some FAILED)" : "");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    keepFixturesBesideProgram();
    const int launches = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 9;
    Bench bench;
    if (!bench.prepare("first_picture_bench"))
        return 1;
    std::printf("screen %dx%d, clip 1920x1080 30 fps H.264, %d launches of each kind, interleaved\n",
                screenSize.width(), screenSize.height(), launches);
    std::fflush(stdout);

    Series first{"driftpane, first launch"};
    Series later{"driftpane, later launch"};
    Series withDashboard{"driftpane, later, with the dashboard"};
    Series peer{"mpv"};
    Series floor{"floor: loading, then no display"};
    for (int i = 0; i < launches; ++i) {
        ProgramHome home;
        first.add(bench.driftpane(home));
        later.add(bench.driftpane(home));
        withDashboard.add(bench.driftpane(home, DriftpaneProcess::Launch::user));
        peer.add(bench.mpv());
        floor.add(bench.floor(home));
    }

    std::printf("\n%-34s %8s %8s %8s %5s\n", "milliseconds", "median", "min", "max", "runs");
    for (const Series& s : {first, later, withDashboard, peer, floor})
        print(s);
    std::printf("\nfirst picture, driftpane first launch, median: %.1f ms   (target <= %.0f)\n", first.median(),
                targetMs);
    const bool ok = !first.failures && !later.failures && !first.ms.empty();
    std::printf("ratio: %.2f\n", ok ? first.median() / targetMs : 99.0);
    return ok ? 0 : 1;
}
