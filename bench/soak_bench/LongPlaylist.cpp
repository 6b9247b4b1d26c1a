// The program (the optimised driftpane of this build tree) launched by the user on a clip, its dashboard open on
// Now Playing; another launch, over the bus, then hands it the same clip once, or 2,000 times as a playlist. Each in
// a program of its own:
//   - resident memory (VmRSS) with 2,000 items against one item; target: at most 5 MB more;
//   - the processor time of the program's event-loop thread over 10 s with 2,000 items against one item, the
//     wallpaper playing; target: at most 0.02 CPU-s/s more;
//   - how long the program takes to answer one call of 10,000 paths that name no file, and one call of one path of
//     ten million characters, beyond what the bus itself takes to carry the call and its answer (measured with a
//     service of the bench's own that answers at once); medians of three; target: under a second each.

#include "LongPlaylist.h"

#include "../wallpaper_bench/DashboardBench.h"
#include "../wallpaper_bench/FirstPicture.h"
#include "platform/desktop/SingleInstance.h"
#include "tests/e2e/DriftpaneProcess.h"
#include "tests/e2e/ProgramHome.h"
#include "tests/e2e/ScreenWatch.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace dp::bench {
namespace {

const QSize screenSize(1920, 1080);
constexpr int longPlaylist = 2000;
constexpr int settleMs = 4000;
constexpr int measuredSeconds = 10;
constexpr double targetAddedMB = 5;
constexpr double targetAddedProcessor = 0.02;
constexpr double targetAnswerMs = 1000;
constexpr int answerRounds = 3;
const QString silentService = QStringLiteral("org.driftpane.SoakBenchSilent");

struct Run {
    QString failure; // what went wrong, when something did
    bool measured = false;
    double residentMB = 0;
    double mainThread = 0; // CPU-s/s
    double processor = 0;  // CPU-s/s, every thread
};

// Answers every call at once, on a thread of its own: what the bus alone takes to carry a call and its answer.
class SilentService final : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        connection.send(message.createReply());
        return true;
    }
};

// Calls Open of `service` (the program's, unless named) with `paths` and gives how long its answer took; -1 when
// none came.
double answerMs(DashboardBench& bench, const QStringList& paths, const QString& service = SingleInstance::serviceName)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, SingleInstance::objectPath,
                                                      SingleInstance::serviceName, QStringLiteral("Open"));
    call << paths;
    QElapsedTimer clock;
    clock.start();
    const QDBusMessage answer = bench.sessionBus.call(call, QDBus::Block, 300'000);
    return answer.type() == QDBusMessage::ReplyMessage ? double(clock.nsecsElapsed()) / 1e6 : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long the program's answer to `paths` takes, and the silent service's; medians of a few calls, alternating.
struct Answer {
    double programMs = -1;
    double busMs = -1;
};
Answer timeAnswers(DashboardBench& bench, const QStringList& paths)
{
    std::vector<double> program;
    std::vector<double> bus;
    for (int round = 0; round < answerRounds; ++round) {
        program.push_back(answerMs(bench, paths));
        bus.push_back(answerMs(bench, paths, silentService));
        test::letEventsRun(1000);
    }
    const bool answered = std::min(*std::min_element(program.begin(), program.end()),
                                   *std::min_element(bus.begin(), bus.end())) >= 0;
    return answered ? Answer{median(program), median(bus)} : Answer{};
}

// The program launched on the clip with its dashboard, then handed the clip `items` times; measured once it has
// settled. Given the answers to fill in, the two large calls are timed afterwards.
Run run(DashboardBench& bench, int items, Answer* missingAnswer = nullptr, Answer* hugeAnswer = nullptr)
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

    if (missingAnswer && hugeAnswer) {
        QStringList missing;
        for (int i = 0; i < 10000; ++i)
            missing << home.home() + QStringLiteral("/nowhere/clip %1.mp4").arg(i);
        *missingAnswer = timeAnswers(bench, missing);
        test::letEventsRun(settleMs);
        *hugeAnswer =
            timeAnswers(bench, {QLatin1Char('/') + QString(10'000'000, QLatin1Char('x')) + QStringLiteral(".mp4")});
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

double printAnswer(const char* call, const Answer& answer)
{
    if (answer.programMs < 0) {
        std::printf("answer to one bus call of %s: none came\n", call);
        return 99;
    }
    std::printf("answer to one bus call of %s: %.1f ms, %.1f ms for the bus alone\n", call, answer.programMs,
                answer.busMs);
    const QByteArray figure = QByteArray("answer to one bus call of ") + call + ", beyond the bus's own time";
    return printFigure(figure.constData(), answer.programMs - answer.busMs, "ms", targetAnswerMs);
}

} // namespace

double longPlaylistFigures()
{
    DashboardBench bench(screenSize);
    if (!bench.prepare("soak_bench long-playlist"))
        return 99;
    QThread silentThread;
    SilentService silent;
    silent.moveToThread(&silentThread);
    silentThread.start();
    QDBusConnection silentBus = QDBusConnection::connectToBus(bench.bus.address(), QStringLiteral("soak_bench_silent"));
    silentBus.registerService(silentService);
    silentBus.registerVirtualObject(SingleInstance::objectPath, &silent);
    std::printf("long playlist: the dashboard open on Now Playing, the clip handed over once and %d times\n",
                longPlaylist);
    std::fflush(stdout);
    const Run one = run(bench, 1);
    Answer missing;
    Answer huge;
    const Run many = run(bench, longPlaylist, &missing, &huge);
    silentBus.unregisterObject(SingleInstance::objectPath);
    silentThread.quit();
    silentThread.wait();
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
    worst = std::max(worst, printAnswer("10000 missing paths", missing));
    worst = std::max(worst, printAnswer("a path of 10 million characters", huge));
    std::fflush(stdout);
    return one.failure.isEmpty() && many.failure.isEmpty() ? worst : 99;
}

} // namespace dp::bench
