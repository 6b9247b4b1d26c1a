// Loads, queries and saves a library of 5,000 entries with the real settings file, bookmarks on real files and the
// program's worker pool, on the cores the process may use (taskset limits them). Targets: a load (settings file read
// + library load with bookmark resolution) under 50 ms, a save (a favourite flipped: encoding + setting the data
// value, the settings file then written on the pool) under 20 ms of the main thread. Every figure is timed on its own.
// The load is also timed as the first thing a process of its own does, as at the program's start, where every page
// it touches is fresh (on a virtual machine each costs tens of microseconds) and the worker threads start; loads
// repeated in one process find pages the last one left, or not, as the allocator chooses.
#include "library/PresetLibrary.h"
#include "library/StoredLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/ContentTypes.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/FileUserDefaults.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/ParallelFor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/foundation/RandomSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>
#include <functional>
#include <optional>
#include <vector>

using namespace dp;

namespace {

constexpr int kEntries = 5000;
constexpr int kRuns = 15;

class QuietLog final : public SystemLog {
public:
    void write(const QString& line) override { std::fprintf(stderr, "%s\n", qPrintable(line)); }
};

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// The CPU time this thread has used, which a busy machine inflates far less than the time on the clock.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Page faults of this thread so far: on a virtual machine each first touch of a fresh page costs microseconds.
double threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The medians of a step's time on the clock and of the CPU time this thread spent in it.
struct Figure {
    double ms = 0;
    double cpuMs = 0;
    double pageFaults = 0;
};

// Times steps one by one; figure() gives the medians.
class Timings {
public:
    template <typename Work>
    void time(Work&& work)
    {
        QElapsedTimer timer;
        const double faultsBefore = threadPageFaults();
        const double cpuStart = threadCpuMs();
        timer.start();
        work();
        wall_.push_back(elapsedMs(timer));
        cpu_.push_back(threadCpuMs() - cpuStart);
        faults_.push_back(threadPageFaults() - faultsBefore);
    }
    Figure figure() const { return {median(wall_), median(cpu_), median(faults_)}; }

private:
    std::vector<double> wall_, cpu_, faults_;
};

// The figure of `work`; `cleanUp` runs after each timed run, outside the timing.
Figure measure(const std::function<void()>& work, const std::function<void()>& cleanUp = [] {})
{
    Timings timings;
    for (int i = 0; i < kRuns; ++i) {
        timings.time(work);
        cleanUp();
    }
    return timings.figure();
}

QByteArray shown(const Figure& figure)
{
    return QByteArray::number(figure.ms, 'f', 2) + " ms (this thread: CPU " + QByteArray::number(figure.cpuMs, 'f', 2)
           + " ms, " + QByteArray::number(figure.pageFaults, 'f', 0) + " page faults)";
}

// The program's base services for a library whose files and settings are under `root`.
struct BenchFoundation {
    explicit BenchFoundation(QObject* mainThreadContext, const QString& root)
        : scheduler(mainThreadContext),
          locations(root + QStringLiteral("/data"), root + QStringLiteral("/config"), root + QStringLiteral("/bundle"),
                    root),
          defaultsPath(root + QStringLiteral("/config/Driftpane/defaults.json"))
    {
    }
    Foundation with(UserDefaults& defaults)
    {
        return Foundation{scheduler, defaults, bookmarks, contentTypes, locations, log, random, background};
    }

    QuietLog log;
    QtScheduler scheduler;
    const Locations locations;
    FileBookmarks bookmarks;
    MimeContentTypes contentTypes;
    SystemRandom random;
    ThreadPoolExecutor background;
    const QString defaultsPath;
    const PresetLibrary presets;
};

const char* const kFirstLoadArgument = "--first-load";

// The load as the program makes it at start, in a process that has done nothing else yet: every page it touches is
// new to the process. Prints its time, CPU time and page faults.
int firstLoad(QCoreApplication& app, const QString& root)
{
    BenchFoundation base(&app, root);
    const auto logLine = [&](const QString& line) { base.log.write(line); };
    std::optional<FileUserDefaults> defaults;
    std::optional<VideoLibraryManager> library;
    Timings timing;
    timing.time([&] {
        defaults.emplace(base.defaultsPath, logLine, &base.background);
        library.emplace(base.with(*defaults), base.presets);
    });
    const Figure figure = timing.figure();
    std::printf("%f %f %f %lld\n", figure.ms, figure.cpuMs, figure.pageFaults,
                static_cast<long long>(library->items().size()));
    return 0;
}

// The figure of the first load over `runs` processes started one after another.
std::optional<Figure> measureFirstLoads(const QString& root, int runs)
{
    std::vector<double> wall, cpu, faults;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFirstLoadArgument), root});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return std::nullopt;
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 4 || fields[3].toInt() != kEntries)
            return std::nullopt;
        wall.push_back(fields[0].toDouble());
        cpu.push_back(fields[1].toDouble());
        faults.push_back(fields[2].toDouble());
    }
    return Figure{median(wall), median(cpu), median(faults)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], kFirstLoadArgument) == 0)
        return firstLoad(app, QString::fromLocal8Bit(argv[2]));

    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString videos = root.path() + QStringLiteral("/Movies/Wallpapers collection");
    QDir().mkpath(videos);
    QStringList paths;
    for (int i = 0; i < kEntries; ++i) {
        const QString path = videos + QStringLiteral("/Clip %1 — evening drive.mp4").arg(i, 4, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("\x00\x00\x00\x18" "ftypmp42", 12);
        paths.append(path);
    }

    BenchFoundation base(&app, root.path());
    QuietLog& log = base.log;
    FileBookmarks& bookmarks = base.bookmarks;
    ThreadPoolExecutor& background = base.background;
    const QString& defaultsPath = base.defaultsPath;
    const PresetLibrary& presets = base.presets;
    const auto logLine = [&](const QString& line) { log.write(line); };
    const auto foundationWith = [&](UserDefaults& defaults) { return base.with(defaults); };

    QElapsedTimer setupTimer;
    setupTimer.start();
    {
        FileUserDefaults defaults(defaultsPath, logLine, &background);
        // Other settings live in the same file.
        for (int i = 0; i < 29; ++i)
            defaults.setDouble(QStringLiteral("setting%1").arg(i), i * 0.5);
        VideoLibraryManager library(foundationWith(defaults), presets);
        library.add(paths);
        for (int i = 0; i < kEntries; i += 97)
            library.toggleFavorite(paths[i]);
        for (int i = 0; i < kEntries; i += 211)
            library.recordPlay(paths[i]);
    }
    const double setupMs = elapsedMs(setupTimer);

    const std::optional<Figure> firstLoads = measureFirstLoads(root.path(), kRuns);
    if (!firstLoads) {
        std::fprintf(stderr, "a first load failed\n");
        return 1;
    }
    std::optional<FileUserDefaults> freshDefaults;
    std::optional<VideoLibraryManager> freshLibrary;
    const auto dropFresh = [&] {
        freshLibrary.reset();
        freshDefaults.reset();
    };
    const Figure readDefaults = measure([&] { freshDefaults.emplace(defaultsPath, logLine); }, dropFresh);
    FileUserDefaults defaults(defaultsPath, logLine);
    const Figure libraryLoad = measure([&] { freshLibrary.emplace(foundationWith(defaults), presets); }, dropFresh);
    const Figure load = measure(
        [&] {
            freshDefaults.emplace(defaultsPath, logLine);
            freshLibrary.emplace(foundationWith(*freshDefaults), presets);
        },
        dropFresh);

    const QString key(VideoLibraryManager::storageKey);
    const QByteArray storedBytes = defaults.dataValue(key).value_or(QByteArray());
    int loadedCount = 0;
    const Figure dataValue = measure([&] { loadedCount = int(defaults.dataValue(key)->size()); });
    const Figure decode = measure([&] { loadedCount = int(decodeStoredLibrary(storedBytes)->size()); });

    // The file-system part of a load as the library does it: each bookmark resolved for reading (one file-system
    // call for a file of one's own), spread over the pool, and the same on this thread alone.
    const QList<VideoItem> storedItems = *decodeStoredLibrary(storedBytes);
    qsizetype sink = 0;
    const auto resolveAll = [&](Executor& executor) {
        std::vector<char> readable(size_t(storedItems.size()));
        parallelFor(executor, storedItems.size(), 64, [&](qsizetype i) {
            const auto resolved = bookmarks.resolveForReading(storedItems[i].bookmark.value_or(QByteArray()));
            readable[size_t(i)] = resolved && resolved->isReadable;
        });
        sink += std::count(readable.begin(), readable.end(), 1);
    };
    const Figure fileSystem = measure([&] { resolveAll(background); });
    ManualExecutor thisThreadOnly;
    const Figure fileSystemOneThread = measure([&] { resolveAll(thisThreadOnly); });
    thisThreadOnly.runAll();

    // Saving: a favourite flipped, one library operation that saves (the list changes, so the file is written).
    // The settings file is written on the worker pool as in the program: the save's figure is the main thread's
    // time; each write is waited for after the timing, and timed on its own below.
    FileUserDefaults savingDefaults(defaultsPath, logLine, &background);
    VideoLibraryManager library(foundationWith(savingDefaults), presets);
    loadedCount = int(library.items().size());
    const Figure save = measure([&] { library.toggleFavorite(paths.first()); }, [&] { savingDefaults.flush(); });
    // The steps of a save one after another as save() takes them (encoding the list, setting its bytes as a data
    // value, the writer's write of the file), each timed, and a save whose file is written before the set returns;
    // the list alternates between two that differ in one favourite so that every set writes the file.
    QList<VideoItem> flipped[2] = {library.items(), library.items()};
    flipped[1].first().isFavorite = !flipped[1].first().isFavorite;
    FileUserDefaults writingAtOnce(defaultsPath, logLine);
    Timings encodeTimes, setTimes, writeTimes, writtenAtOnceTimes;
    for (int i = 0; i < kRuns; ++i) {
        const QList<VideoItem>& list = flipped[(i + 1) % 2];
        QByteArray encoded;
        encodeTimes.time([&] { encoded = encodeStoredLibrary(list); });
        setTimes.time([&] { savingDefaults.setData(key, encoded); });
        writeTimes.time([&] { savingDefaults.flush(); });
        writtenAtOnceTimes.time([&] { writingAtOnce.setData(key, encodeStoredLibrary(list)); });
    }

    const Figure queries = measure([&] {
        sink += library.nonPresetItems().size() + library.favorites().size() + library.recents().size();
    });
    const Figure index = measure([&] { sink += library.index(paths.last()).value_or(-1); });
    const qint64 fileBytes = QFileInfo(defaultsPath).size();

    std::printf("entries: %d (loaded %d, available %lld)\n", kEntries, loadedCount,
                static_cast<long long>(std::count_if(library.items().begin(), library.items().end(),
                                                     [](const VideoItem& item) { return item.isAvailable(); })));
    std::printf("settings file: %.1f KiB\n", static_cast<double>(fileBytes) / 1024.0);
    std::printf("setup (add 5000 files, 52 favourites, 24 plays): %.1f ms\n", setupMs);
    std::printf("read settings file: %s\n", shown(readDefaults).constData());
    std::printf("library load with bookmark resolution: %s\n", shown(libraryLoad).constData());
    std::printf("  of which reading the data value: %s, decoding the stored form: %s,\n"
                "  resolving and testing the bookmarks' files on %d threads: %s (on one thread: %s)\n",
                shown(dataValue).constData(), shown(decode).constData(),
                QThreadPool::globalInstance()->maxThreadCount(), shown(fileSystem).constData(),
                shown(fileSystemOneThread).constData());
    std::printf("load (both): %s (target 50 ms: %.2f)\n", shown(load).constData(), load.ms / 50.0);
    std::printf("  the same in a process of its own, as at the program's start: %s (target 50 ms: %.2f)\n",
                shown(*firstLoads).constData(), firstLoads->ms / 50.0);
    std::printf("queries (non-preset, favourites, recents): %s\n", shown(queries).constData());
    std::printf("index of the last entry: %.3f ms\n", index.ms);
    std::printf("save (a favourite flipped; main thread): %s (target 20 ms: %.2f)\n", shown(save).constData(),
                save.ms / 20.0);
    std::printf("  of which encoding: %s, setting it as a data value: %s;\n"
                "  then the settings file written on the pool: %s\n"
                "  (encoding and setting with the file written before the set returns: %s)\n",
                shown(encodeTimes.figure()).constData(), shown(setTimes.figure()).constData(),
                shown(writeTimes.figure()).constData(), shown(writtenAtOnceTimes.figure()).constData());
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    std::printf("ratio: %.3f\n", std::max(load.ms / 50.0, save.ms / 20.0));
    return 0;
}
