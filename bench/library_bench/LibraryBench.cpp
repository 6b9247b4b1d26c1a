// Loads, queries and saves a library of 5,000 entries with the real settings file, bookmarks on real files and the
// program's worker pool, on the cores the process may use (taskset limits them). Targets: a load (settings file read
// + library load with bookmark resolution) under 50 ms, a save (a favourite flipped: encoding + settings file write)
// under 20 ms. Every figure is timed on its own.
#include "library/PresetLibrary.h"
#include "library/StoredLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/ContentTypes.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/FileUserDefaults.h"
#include "platform/foundation/ParallelFor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/foundation/RandomSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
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

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of `work`; `cleanUp` runs after each timed run, outside the timing.
double medianMs(const std::function<void()>& work, const std::function<void()>& cleanUp = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(elapsedMs(timer));
        cleanUp();
    }
    return median(std::move(times));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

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

    QuietLog log;
    QtScheduler scheduler(&app);
    const Locations locations(root.path() + QStringLiteral("/data"), root.path() + QStringLiteral("/config"),
                              root.path() + QStringLiteral("/bundle"), root.path());
    FileBookmarks bookmarks;
    MimeContentTypes contentTypes;
    SystemRandom random;
    ThreadPoolExecutor background;
    const QString defaultsPath = root.path() + QStringLiteral("/config/Driftpane/defaults.json");
    const PresetLibrary presets;

    const auto logLine = [&](const QString& line) { log.write(line); };
    const auto foundationWith = [&](UserDefaults& defaults) {
        return Foundation{scheduler, defaults, bookmarks, contentTypes, locations, log, random, background};
    };

    QElapsedTimer setupTimer;
    setupTimer.start();
    {
        FileUserDefaults defaults(defaultsPath, logLine);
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

    std::optional<FileUserDefaults> freshDefaults;
    std::optional<VideoLibraryManager> freshLibrary;
    const auto dropFresh = [&] {
        freshLibrary.reset();
        freshDefaults.reset();
    };
    const double readDefaultsMs = medianMs([&] { freshDefaults.emplace(defaultsPath, logLine); }, dropFresh);
    FileUserDefaults defaults(defaultsPath, logLine);
    const double libraryLoadMs = medianMs([&] { freshLibrary.emplace(foundationWith(defaults), presets); }, dropFresh);
    const double loadMs = medianMs(
        [&] {
            freshDefaults.emplace(defaultsPath, logLine);
            freshLibrary.emplace(foundationWith(*freshDefaults), presets);
        },
        dropFresh);

    const QString key(VideoLibraryManager::storageKey);
    const QByteArray storedBytes = defaults.dataValue(key).value_or(QByteArray());
    int loadedCount = 0;
    const double dataValueMs = medianMs([&] { loadedCount = int(defaults.dataValue(key)->size()); });
    const double decodeMs = medianMs([&] { loadedCount = int(decodeStoredLibrary(storedBytes)->size()); });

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
    const double fileSystemMs = medianMs([&] { resolveAll(background); });
    ManualExecutor thisThreadOnly;
    const double fileSystemOneThreadMs = medianMs([&] { resolveAll(thisThreadOnly); });
    thisThreadOnly.runAll();

    // Saving: a favourite flipped, one library operation that saves (the list changes, so the file is written).
    FileUserDefaults savingDefaults(defaultsPath, logLine);
    VideoLibraryManager library(foundationWith(savingDefaults), presets);
    loadedCount = int(library.items().size());
    const double saveMs = medianMs([&] { library.toggleFavorite(paths.first()); });
    // The steps of a save one after another as save() takes them (encoding the list, making the settings value of
    // its bytes, setting it), each timed; the list alternates between two that differ in one favourite so that
    // every set writes the file.
    QList<VideoItem> flipped[2] = {library.items(), library.items()};
    flipped[1].first().isFavorite = !flipped[1].first().isFavorite;
    std::vector<double> encodeTimes, dataObjectTimes, writeTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray encoded = encodeStoredLibrary(flipped[(i + 1) % 2]);
        encodeTimes.push_back(elapsedMs(timer));
        timer.restart();
        const QJsonValue value = UserDefaults::dataObject(encoded);
        dataObjectTimes.push_back(elapsedMs(timer));
        timer.restart();
        savingDefaults.setValue(key, value);
        writeTimes.push_back(elapsedMs(timer));
    }
    const double encodeMs = median(encodeTimes);
    const double dataObjectMs = median(dataObjectTimes);
    const double writeMs = median(writeTimes);

    const double queriesMs = medianMs([&] {
        sink += library.nonPresetItems().size() + library.favorites().size() + library.recents().size();
    });
    const double indexMs = medianMs([&] { sink += library.index(paths.last()).value_or(-1); });
    const qint64 fileBytes = QFileInfo(defaultsPath).size();

    std::printf("entries: %d (loaded %d, available %lld)\n", kEntries, loadedCount,
                static_cast<long long>(std::count_if(library.items().begin(), library.items().end(),
                                                     [](const VideoItem& item) { return item.isAvailable(); })));
    std::printf("settings file: %.1f KiB\n", static_cast<double>(fileBytes) / 1024.0);
    std::printf("setup (add 5000 files, 52 favourites, 24 plays): %.1f ms\n", setupMs);
    std::printf("read settings file: %.2f ms\n", readDefaultsMs);
    std::printf("library load with bookmark resolution: %.2f ms\n", libraryLoadMs);
    std::printf("  of which reading the data value: %.2f ms, decoding the stored form: %.2f ms,\n"
                "  resolving and testing the bookmarks' files on %d threads: %.2f ms (on one thread: %.2f ms)\n",
                dataValueMs, decodeMs, QThreadPool::globalInstance()->maxThreadCount(), fileSystemMs,
                fileSystemOneThreadMs);
    std::printf("load (both): %.2f ms (target 50 ms: %.2f)\n", loadMs, loadMs / 50.0);
    std::printf("queries (non-preset, favourites, recents): %.2f ms\n", queriesMs);
    std::printf("index of the last entry: %.3f ms\n", indexMs);
    std::printf("save (a favourite flipped): %.2f ms (target 20 ms: %.2f)\n", saveMs, saveMs / 20.0);
    std::printf("  of which encoding: %.2f ms, making the settings value: %.2f ms,\n"
                "  setting it (the settings file written): %.2f ms\n",
                encodeMs, dataObjectMs, writeMs);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    std::printf("ratio: %.3f\n", std::max(loadMs / 50.0, saveMs / 20.0));
    return 0;
}
