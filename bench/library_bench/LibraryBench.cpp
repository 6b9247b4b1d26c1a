// Loads, queries and saves a library of 5,000 entries with the real settings file and bookmarks on real files.
// Targets on one core: a load (settings file read + library load with bookmark resolution) under 50 ms, a save
// (encoding + settings file write) under 20 ms.
#include "library/PresetLibrary.h"
#include "library/StoredLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/ContentTypes.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/FileUserDefaults.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/foundation/RandomSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sched.h>
#include <vector>

using namespace dp;

namespace {

constexpr int kEntries = 5000;
constexpr int kRuns = 15;

class QuietLog final : public SystemLog {
public:
    void write(const QString& line) override { std::fprintf(stderr, "%s\n", qPrintable(line)); }
};

// The median time of `work`; `cleanUp` runs after each timed run, outside the timing.
double medianMs(const std::function<void()>& work, const std::function<void()>& cleanUp = [] {})
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        cleanUp();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void pinToOneCore()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    pinToOneCore();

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
    ManualExecutor background;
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
    const double setupMs = static_cast<double>(setupTimer.nsecsElapsed()) / 1e6;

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

    const QByteArray storedBytes = defaults.dataValue(QString(VideoLibraryManager::storageKey)).value_or(QByteArray());
    int loadedCount = 0;
    const double dataValueMs = medianMs(
        [&] { loadedCount = int(defaults.dataValue(QString(VideoLibraryManager::storageKey))->size()); });
    const double decodeMs = medianMs([&] { loadedCount = int(decodeStoredLibrary(storedBytes)->size()); });

    VideoLibraryManager library(foundationWith(defaults), presets);
    const double encodeMs = medianMs([&] { loadedCount = int(encodeStoredLibrary(library.items()).size() > 0); });
    loadedCount = int(library.items().size());
    qsizetype sink = 0;
    const double queriesMs = medianMs([&] {
        sink += library.nonPresetItems().size() + library.favorites().size() + library.recents().size();
    });
    const double indexMs = medianMs([&] { sink += library.index(paths.last()).value_or(-1); });
    const double saveMs = medianMs([&] { library.save(); });
    MemoryUserDefaults memoryDefaults(defaults.values());
    VideoLibraryManager memoryLibrary(foundationWith(memoryDefaults), presets);
    const double memorySaveMs = medianMs([&] { memoryLibrary.save(); });

    // The file-system part of a load: each bookmark is resolved (one stat) and its file tested (stat and access).
    QList<QByteArray> storedBookmarks;
    for (const VideoItem& item : library.items())
        storedBookmarks.append(item.bookmark.value_or(QByteArray()));
    const double fileSystemMs = medianMs([&] {
        for (const QByteArray& bytes : storedBookmarks) {
            if (const auto resolved = bookmarks.resolve(bytes, true))
                sink += bookmarks.isReadableFile(resolved->path) ? 1 : 0;
        }
    });
    const qint64 fileBytes = QFileInfo(defaultsPath).size();

    std::printf("entries: %d (loaded %d, available %lld)\n", kEntries, loadedCount,
                static_cast<long long>(std::count_if(library.items().begin(), library.items().end(),
                                                     [](const VideoItem& item) { return item.isAvailable(); })));
    std::printf("settings file: %.1f KiB\n", static_cast<double>(fileBytes) / 1024.0);
    std::printf("setup (add 5000 files, 52 favourites, 24 plays): %.1f ms\n", setupMs);
    std::printf("read settings file: %.2f ms\n", readDefaultsMs);
    std::printf("library load with bookmark resolution: %.2f ms\n", libraryLoadMs);
    std::printf("  of which reading the data value: %.2f ms, decoding the stored form: %.2f ms,\n"
                "  resolving and testing the bookmarks' files (3 file-system calls each): %.2f ms\n",
                dataValueMs, decodeMs, fileSystemMs);
    std::printf("load (both): %.2f ms (target 50 ms)\n", loadMs);
    std::printf("queries (non-preset, favourites, recents): %.2f ms\n", queriesMs);
    std::printf("index of the last entry: %.3f ms\n", indexMs);
    std::printf("save: %.2f ms (target 20 ms), of which encoding: %.2f ms, writing the settings file: %.2f ms\n",
                saveMs, encodeMs, saveMs - memorySaveMs);
    std::printf("(checksum %lld)\n", static_cast<long long>(sink));
    std::printf("ratio: %.3f\n", std::max(loadMs / 50.0, saveMs / 20.0));
    return 0;
}
