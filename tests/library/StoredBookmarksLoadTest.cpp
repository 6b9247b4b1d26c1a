#include "library/PresetLibrary.h"
#include "library/StoredLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/ManualExecutor.h"
#include "tests/support/FakeFoundation.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// The bookmarks of the file system, recording the files whose access was started, in order. `general` makes
// them resolve for reading the general way (resolve, test, create one after another) instead of in one look.
class RecordingFileBookmarks final : public Bookmarks {
public:
    explicit RecordingFileBookmarks(bool general) : general_(general) {}

    std::optional<QByteArray> create(const QString& path, bool readOnlyScope) override
    {
        return files_.create(path, readOnlyScope);
    }
    std::optional<ResolvedBookmark> resolve(const QByteArray& bytes, bool withScope) override
    {
        return files_.resolve(bytes, withScope);
    }
    bool startAccessing(const QString& path) override
    {
        accessStarted.append(path);
        return files_.startAccessing(path);
    }
    bool isReadableFile(const QString& path) const override { return files_.isReadableFile(path); }
    std::optional<BookmarkForReading> resolveForReading(const QByteArray& bytes) override
    {
        return general_ ? Bookmarks::resolveForReading(bytes) : files_.resolveForReading(bytes);
    }

    QStringList accessStarted;

private:
    bool general_;
    FileBookmarks files_;
};

const QString kCar = QStringLiteral("Car 4k wallpaper.mp4");

} // namespace

// A library of several hundred entries loaded on the worker pool, each bookmark resolved in one look, comes out as
// the one-by-one resolution on this thread makes it: the same locations, renewed bookmarks, saved list and files
// whose access started, in list order.
TEST(StoredBookmarksLoad, ThePoolAndOneLookPerFileGiveWhatTheOneByOneWayGives)
{
    test::FakeFoundation fake;
    const PresetLibrary presets;
    FileBookmarks files;
    fake.writeFile("bundle/LivePresets/" + kCar);
    QList<VideoItem> entries;
    QStringList toReplace, toRemove;
    for (int i = 0; i < 420; ++i) {
        VideoItem item;
        item.id = QUuid::createUuid();
        item.name = QString::number(i);
        item.addedDate = Date::fromReferenceSeconds(1000 + i);
        const QString path = fake.writeFile(QStringLiteral("videos/%1/clip %2.mp4").arg(i % 3).arg(i));
        switch (i % 7) {
        case 0: // a preset
            item.presetFilename = kCar;
            break;
        case 1: // replaced by another file: renewed
            item.bookmark = files.create(path, i % 2 == 0);
            toReplace.append(path);
            break;
        case 2: // gone
            item.bookmark = files.create(path, true);
            toRemove.append(path);
            break;
        case 3: // a folder by now
            item.bookmark = files.create(path, true);
            toRemove.append(path);
            break;
        case 4: // no bookmark, or bytes that are none
            if (i % 2 == 0)
                item.bookmark = QByteArray("not a bookmark");
            break;
        default: // as stored
            item.bookmark = files.create(path, i % 2 == 0);
        }
        entries.append(item);
    }
    for (const QString& path : toReplace) { // made before the old file goes, so that it has another inode
        fake.writeFile(QDir(fake.root.path()).relativeFilePath(path) + ".new", "another file");
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(path + ".new", path));
    }
    for (const QString& path : toRemove)
        ASSERT_TRUE(QFile::remove(path));
    for (qsizetype i = 3; i < entries.size(); i += 7)
        ASSERT_TRUE(QDir().mkdir(FileBookmarks::decode(*entries[i].bookmark)->path));
    const QByteArray stored = encodeStoredLibrary(entries);

    struct Loaded {
        QList<VideoItem> items;
        QStringList accessStarted;
        QSet<QString> accessedScopePaths;
        std::optional<QByteArray> stored;
        int writes = 0;
    };
    const auto load = [&](bool general, Executor& background) {
        MemoryUserDefaults defaults;
        defaults.setData(QString(VideoLibraryManager::storageKey), stored);
        const int writesBefore = defaults.writeCount();
        RecordingFileBookmarks bookmarks(general);
        const VideoLibraryManager library(Foundation{fake.scheduler, defaults, bookmarks, fake.contentTypes,
                                                     fake.locations, fake.log, fake.random, background},
                                          presets);
        return Loaded{library.items(), bookmarks.accessStarted, library.accessedScopePaths(),
                      defaults.dataValue(QString(VideoLibraryManager::storageKey)),
                      defaults.writeCount() - writesBefore};
    };
    ManualExecutor thisThread;
    const Loaded expected = load(true, thisThread);
    ThreadPoolExecutor pool;
    const Loaded actual = load(false, pool);

    ASSERT_EQ(actual.items.size(), expected.items.size());
    for (qsizetype i = 0; i < expected.items.size(); ++i) {
        EXPECT_EQ(actual.items[i].id, expected.items[i].id) << i;
        EXPECT_EQ(actual.items[i].url, expected.items[i].url) << i;
        EXPECT_EQ(actual.items[i].bookmark, expected.items[i].bookmark) << i;
    }
    EXPECT_EQ(actual.accessStarted, expected.accessStarted);
    EXPECT_EQ(actual.accessedScopePaths, expected.accessedScopePaths);
    EXPECT_EQ(actual.stored, expected.stored);
    EXPECT_EQ(actual.writes, 1) << "renewed bookmarks are saved once";
    EXPECT_EQ(expected.writes, 1);

    // What the cases make of the entries, so that the comparison above covers each of them.
    const auto count = [&](auto keep) { return std::count_if(actual.items.begin(), actual.items.end(), keep); };
    EXPECT_EQ(count([](const VideoItem& item) { return item.presetFilename && item.url; }), 60);
    EXPECT_EQ(count([](const VideoItem& item) { return !item.presetFilename && item.url; }), 180);
    qsizetype renewed = 0;
    for (qsizetype i = 0; i < entries.size(); ++i)
        renewed += entries[i].bookmark != actual.items[i].bookmark ? 1 : 0;
    EXPECT_EQ(renewed, 60);
    EXPECT_EQ(actual.accessStarted.size(), 60 * 4) << "renewed, as stored and folders, in list order";
    thisThread.runAll();
}
