// The program (the optimised driftpane of this build tree) launched by the user on a clip, its dashboard open on
// Now Playing; another launch, over the bus, then hands it the same clip once, or 2,000 times as a playlist. Each in
// a program of its own:
//   - resident memory (VmRSS) with 2,000 items against one item; target: at most 5 MB more;
//   - the processor time of the program's event-loop thread over 10 s with 2,000 items against one item, the
//     wallpaper playing; target: at most 0.02 CPU-s/s more;
//   - how long the program takes to answer one call of 10,000 paths that name no file, and one call of one path of
//     ten million characters; target: under a second each.

#include "LongPlaylist.h"

#include "../wallpaper_bench/DashboardBench.h"
#include "../wallpaper_bench/FirstPicture.h"
#include "platform/desktop/SingleInstance.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/e2e/ScreenWatch.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

namespace dp::bench {
namespace {

const QSize screenSize(1920, 1080);
constexpr int longPlaylist = 2000;
constexpr int settleMs = 4000;
constexpr int measuredSeconds = 10;
constexpr double targetAddedMB = 5;
constexpr double targetAddedProcessor = 0.02;
constexpr double targetAnswerMs = 1000;

struct Run {
    QString failure; // what went wrong, when something did
    bool measured = false;
    double residentMB = 0;
    double mainThread = 0; // CPU-s/s
    double processor = 0;  // CPU-s/s, every thread
};

// Calls the program's Open with `paths` and gives how long its answer took; -1 when none came.
double answerMs(DashboardBench& bench, const QStringList& paths)
{
    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::serviceName, SingleInstance::objectPath,
                                                      SingleInstance::serviceName, QStringLiteral("Open"));
    call << paths;
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage answer = bench.sessionBus.call(call, QDBus::Block, 300'000);
    return answer.type() == QDBusMessage::ReplyMessage ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

// The program launched on the clip with its dashboard, then handed the clip `items` times; measured once it has
// settled. With `answers`, the two large calls are timed afterwards.
Run run(DashboardBench& bench, int items, double* missingAnswerMs = nullptr, double* hugeAnswerMs = nullptr)
{
    Run result;
    test::ProgramHome home;
    test::DriftpaneProcess program(home, bench.surroundings());
    QElapsedTimer clock;
    clock.start();
    if (!program.start({bench.clip}, test::DriftpaneProcess::Launch::user)) {
        result.failure = QStringLiteral("the program did not start");
        return result;
    }
    const qint64 pid = program.pid();
    if (waitForFirstPicture(bench.probe, screenSize, 300, clock, DashboardBench::timeoutMs) < 0 ||
        !bench.waitForDashboard(pid).window) {
        result.failure = QStringLiteral("no wallpaper or no dashboard: ") + program.errorOutput().right(2000);
        return result;
    }
    if (answerMs(bench, QStringList(items, bench.clip)) < 0) {
        result.failure = QStringLiteral("no answer to the call with the clip");
        return result;
    }
    test::letEventsRun(settleMs);

    const ProcessFigures before = processFigures(pid);
    const DashboardBench::Span span = bench.measure(pid, bench.viewWindow(pid), measuredSeconds);
    const ProcessFigures after = processFigures(pid);
    result.processor = span.processor;
    result.mainThread = (after.mainThreadSeconds - before.mainThreadSeconds) / measuredSeconds;
    result.residentMB = double(after.residentKiB) / 1024;
    result.measured = true;

    if (missingAnswerMs && hugeAnswerMs) {
        QStringList missing;
        for (int i = 0; i < 10000; ++i)
            missing << home.home() + QStringLiteral("/nowhere/clip %1.mp4").arg(i);
        *missingAnswerMs = answerMs(bench, missing);
        test::letEventsRun(settleMs);
        *hugeAnswerMs =
            answerMs(bench, {QLatin1Char('/') + QString(10'000'000, QLatin1Char('x')) + QStringLiteral(".mp4")});
        test::letEventsRun(settleMs);
    }
    program.terminate();
    if (!program.waitForExit(60000) || !program.exitedCleanly())
        result.failure = QStringLiteral("it did not quit in order: ") + program.exitDescription();
    bench.waitUntilEmpty();
    return result;
}

double ratio(double value, double target)
{
    return std::max(value, 0.0) / target;
}

double printFigure(const char* figure, double value, const char* unit, double target)
{
    const double r = ratio(value, target);
    std::printf("%s: %.3f %s (target %.3g) ratio %.2f\n", figure, value, unit, target, r);
    return r;
}

} // namespace

double longPlaylistFigures()
{
    DashboardBench bench(screenSize);
    if (!bench.prepare("soak_bench long-playlist"))
        return 99;
    std::printf("long playlist: the dashboard open on Now Playing, the clip handed over once and %d times\n",
                longPlaylist);
    std::fflush(stdout);
    const Run one = run(bench, 1);
    double missingMs = -1;
    double hugeMs = -1;
    const Run many = run(bench, longPlaylist, &missingMs, &hugeMs);
    for (const Run* r : {&one, &many})
        if (!r->failure.isEmpty())
            std::printf("long playlist: FAILED with %d items: %s\n", r == &one ? 1 : longPlaylist,
                        qPrintable(r->failure));
    if (!one.measured || !many.measured)
        return 99;
    std::printf("resident memory: %.1f MB with one item, %.1f MB with %d items\n", one.residentMB, many.residentMB,
                longPlaylist);
    std::printf("event-loop thread: %.4f CPU-s/s with one item, %.4f with %d items (whole program %.4f and %.4f)\n",
                one.mainThread, many.mainThread, longPlaylist, one.processor, many.processor);
    double worst = 0;
    worst = std::max(worst, printFigure("resident memory added by 2000 playlist items", many.residentMB - one.residentMB,
                                        "MB", targetAddedMB));
    worst = std::max(worst, printFigure("event-loop CPU added by 2000 playlist items, dashboard open",
                                        many.mainThread - one.mainThread, "CPU-s/s", targetAddedProcessor));
    worst = std::max(worst, missingMs < 0 ? 99
                                          : printFigure("answer to one bus call of 10000 missing paths", missingMs,
                                                        "ms", targetAnswerMs));
    worst = std::max(worst, hugeMs < 0 ? 99
                                       : printFigure("answer to one bus call of a path of 10 million characters",
                                                     hugeMs, "ms", targetAnswerMs));
    std::fflush(stdout);
    return one.failure.isEmpty() && many.failure.isEmpty() ? worst : 99;
}

} // namespace dp::bench
