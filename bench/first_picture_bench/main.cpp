// Time from launch to the first picture on screen, over many launches (one launch of the wallpaper benchmark is at
// the mercy of whatever else the machine does at that moment): the program (the optimised driftpane of this build
// tree) opening a 1920×1080 30 fps clip on a 1920×1080 virtual screen, as a first launch in a new home (the legacy
// clean-up runs and the introduction opens, as a new user starts it), as a later launch in the same home as the login
// item starts it (no window), and as a later launch by the user, which opens the dashboard too (the picture is
// looked for left of the window that opens); mpv --vo=x11 opening the same clip into a desktop-type window as the
// peer; and a floor: the program started on a display that does not exist, which loads the program's shared
// libraries, runs the static initialisers and gives up in the Qt platform plugin. Each launch of the program
// records when it reaches the steps of its launch (DRIFTPANE_STEP_LOG): their medians are printed as a breakdown,
// in milliseconds from the launch, with the processor time and the waits (answers from the X server or the bus,
// locks) used by then, which a busy machine changes far less than the milliseconds.
// Arguments: the number of launches of each kind (default 9). Target: median first picture <= 250 ms.
// Last line: median of the first launches / 250 ms.

#include "../wallpaper_bench/DesktopTypeWindow.h"
#include "../wallpaper_bench/FirstPicture.h"
#include "../wallpaper_bench/ScreenBench.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/support/VideoClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <vector>

using namespace dp;
using namespace dp::test;
using namespace dp::bench;

namespace {

const QSize screenSize(1920, 1080);
constexpr int firstPictureTimeoutMs = 20000;
constexpr double targetMs = 250;
const QString onboardingKey = QStringLiteral("hasCompletedOnboarding");

// The launch steps the program records, in the order they usually come, with what each means.
const std::vector<std::pair<QString, const char*>> launchSteps = {
    {QStringLiteral("program-loaded"), "program's libraries loaded, main() runs"},
    {QStringLiteral("application-made"), "Qt application made (display, platform plugin)"},
    {QStringLiteral("bus-name-claimed"), "bus name claimed (single instance)"},
    {QStringLiteral("media-module-load-started"), "desktop pictures ready, media module loading"},
    {QStringLiteral("services-made"), "program services made"},
    {QStringLiteral("legacy-cleanup-done"), "launch: legacy clean-up done"},
    {QStringLiteral("presets-made"), "launch: preset catalogue made"},
    {QStringLiteral("main-menu-made"), "launch: main menu made"},
    {QStringLiteral("tray-installed"), "launch: tray icon installed"},
    {QStringLiteral("videos-added"), "launch: named videos added to the library"},
    {QStringLiteral("media-module-loaded"), "media module loaded (beside the launch)"},
    {QStringLiteral("media-engine-made"), "media engine made"},
    {QStringLiteral("controller-made"), "controller made"},
    {QStringLiteral("video-load-started"), "video load started"},
    {QStringLiteral("launch-steps-done"), "launch steps done (clean-up .. controller)"},
    {QStringLiteral("first-picture-prepared"), "first picture decoded and converted (worker)"},
    {QStringLiteral("video-loaded"), "video loaded (inspection back on main thread)"},
    {QStringLiteral("wallpaper-windows-made"), "wallpaper window made"},
    {QStringLiteral("player-started"), "player started"},
    {QStringLiteral("player-first-frame"), "player's first frame on the main thread"},
    {QStringLiteral("first-reveal"), "first reveal: the fade-in starts"},
    {QStringLiteral("first-picture-composed"), "first visible frame of the fade composed"},
    {QStringLiteral("deferred-launch-work-done"), "after the picture: hot keys, window icon"},
};

// The machine's load average over the last minute (other programs' work makes every figure here larger).
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().split(' ').value(0)) : QStringLiteral("?");
}

long long monotonicNanoseconds()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<long long>(time.tv_sec) * 1'000'000'000LL + time.tv_nsec;
}

// When a launch reached one of its steps: milliseconds from the launch; the processor time used by then (by the
// thread that logged the step, and by the whole process) and the waits of that thread by then (answers from the X
// server or the bus, locks), which the machine's other work changes far less.
struct StepSample {
    double ms;
    double threadCpuMs;
    double processCpuMs;
    double waits; // voluntary context switches of the thread by then
};

// The first time each step was reached, from a step log.
std::map<QString, StepSample> readSteps(const QString& path, long long launchedAt)
{
    std::map<QString, StepSample> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return steps;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(' ');
        if (fields.size() < 7)
            continue;
        const QString step = QString::fromUtf8(fields.last());
        if (!steps.count(step))
            steps[step] = StepSample{double(fields[0].toLongLong() - launchedAt) / 1e6,
                                     double(fields[1].toLongLong()) / 1e6, double(fields[2].toLongLong()) / 1e6,
                                     double(fields[4].toLongLong())};
    }
    return steps;
}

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

    // One launch; the steps it reached go to `steps`.
    double driftpane(const ProgramHome& home, DriftpaneProcess::Launch launch,
                     std::map<QString, std::vector<StepSample>>& steps)
    {
        DriftpaneProcess program(home, surroundings());
        const QString stepLog = QDir(home.home()).filePath(QStringLiteral("steps-%1.log").arg(++launches));
        qputenv("DRIFTPANE_STEP_LOG", QFile::encodeName(stepLog));
        QElapsedTimer clock;
        clock.start();
        const long long launchedAt = monotonicNanoseconds();
        const bool started = program.start({clip}, launch);
        qunsetenv("DRIFTPANE_STEP_LOG");
        if (!started)
            return -1;
        // The introduction or the dashboard, when it opens, lies in the middle of the screen: the wallpaper shows left
        // of it.
        const int width = launch == DriftpaneProcess::Launch::user ? 400 : screenSize.width();
        const double ms = waitForFirstPicture(probe, screenSize, width, clock, firstPictureTimeoutMs);
        program.terminate();
        if (!program.waitForExit(10000) || !program.exitedCleanly()) {
            std::fprintf(stderr, "driftpane: %s\n%s\n", qPrintable(program.exitDescription()),
                         qPrintable(program.errorOutput()));
            return -1;
        }
        waitUntilEmpty();
        for (const auto& [step, at] : readSteps(stepLog, launchedAt))
            steps[step].push_back(at);
        return ms;
    }

    int launches = 0;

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

double medianOf(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

using StepTimes = std::map<QString, std::vector<StepSample>>;

// The median of one figure of a step; -1 when no launch reached it.
double medianOf(const StepTimes& steps, const QString& step, double StepSample::*figure)
{
    const auto it = steps.find(step);
    if (it == steps.end())
        return -1;
    std::vector<double> values;
    for (const StepSample& sample : it->second)
        values.push_back(sample.*figure);
    return medianOf(values);
}

// The median time of each launch step, one column per kind of launch, then the processor time of the first
// launches by then.
void printSteps(const std::vector<std::pair<const StepTimes*, const Series*>>& columns)
{
    std::printf("\nlaunch steps, median ms from launch        introduction    login   dashboard"
                "   cpu: thread  process  waits (introduction)\n");
    for (const auto& [step, meaning] : launchSteps) {
        std::printf("  %-44s", meaning);
        for (const auto& [steps, series] : columns)
            std::printf(" %10.1f", medianOf(*steps, step, &StepSample::ms));
        const StepTimes& first = *columns.front().first;
        std::printf(" %12.1f %8.1f %6.0f\n", medianOf(first, step, &StepSample::threadCpuMs),
                    medianOf(first, step, &StepSample::processCpuMs), medianOf(first, step, &StepSample::waits));
    }
    std::printf("  %-44s", "first picture seen on the screen");
    for (const auto& [steps, series] : columns)
        std::printf(" %10.1f", series->median());
    std::printf("\n");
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
    std::printf("screen %dx%d, clip 1920x1080 30 fps H.264, %d launches of each kind, interleaved; load %s\n",
                screenSize.width(), screenSize.height(), launches, qPrintable(loadAverage()));
    std::fflush(stdout);

    Series first{"driftpane, first launch, introduction"};
    Series later{"driftpane, later launch, login"};
    Series withDashboard{"driftpane, later, with the dashboard"};
    Series peer{"mpv"};
    Series floor{"floor: loading, then no display"};
    StepTimes firstSteps;
    StepTimes laterSteps;
    StepTimes dashboardSteps;
    for (int i = 0; i < launches; ++i) {
        ProgramHome home(QJsonObject{{onboardingKey, false}});
        first.add(bench.driftpane(home, DriftpaneProcess::Launch::user, firstSteps));
        // Later launches come after the introduction was done.
        QJsonObject defaults = home.readDefaults();
        defaults.insert(onboardingKey, true);
        home.writeDefaults(defaults);
        later.add(bench.driftpane(home, DriftpaneProcess::Launch::login, laterSteps));
        withDashboard.add(bench.driftpane(home, DriftpaneProcess::Launch::user, dashboardSteps));
        peer.add(bench.mpv());
        floor.add(bench.floor(home));
    }

    std::printf("\n%-34s %8s %8s %8s %5s\n", "milliseconds", "median", "min", "max", "runs");
    for (const Series& s : {first, later, withDashboard, peer, floor})
        print(s);
    printSteps({{&firstSteps, &first}, {&laterSteps, &later}, {&dashboardSteps, &withDashboard}});
    std::printf("\nload at the end: %s\n", qPrintable(loadAverage()));
    std::printf("\nfirst picture, driftpane first launch, median: %.1f ms   (target <= %.0f)\n", first.median(),
                targetMs);
    const bool ok = !first.failures && !later.failures && !withDashboard.failures && !first.ms.empty();
    std::printf("ratio: %.2f\n", ok ? first.median() / targetMs : 99.0);
    return ok ? 0 : 1;
}
