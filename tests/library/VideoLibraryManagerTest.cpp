/*
 * Tests for VideoLibraryManager, run against a FakeFoundation that fakes the file tree, the user
 * defaults store, bookmarks, the scheduler clock and the user's log. Each test either starts empty
 * or first stores an encoded list under kKey, because the library reads that list while it is
 * being constructed. The tests then call add, toggleFavorite, remove, recordPlay, clearRecents,
 * load and the query methods. They check the items, the itemsChanged signals counted by
 * ChangeCounter, the defaults write count and the stored JSON. A ChangeCounter attached after
 * setup counts only the changes that come later.
 */
#include "library/PresetLibrary.h"
#include "library/StoredLibrary.h"
#include "library/VideoLibraryManager.h"
#include "tests/support/FakeFoundation.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using namespace dp;

namespace {

// The defaults key the library reads and writes; store() and stored() use it, and backup keys are
// built by adding a suffix to it.
const QString kKey = QStringLiteral("driftpane_library_v3");
// Filenames that the tests expect PresetLibrary to know; the tests expect kCar to have the title
// "Racing at Dusk".
const QString kCar = QStringLiteral("Car 4k wallpaper.mp4");
const QString kF1 = QStringLiteral("Wallpaper F1 4K TEST EDIT AMD.mp4");

// Counts the library's change notifications.
class ChangeCounter {
public:
    // The lambda holds its own copy of the shared pointer, so count() reads the same int the slot
    // increments; the library is the context object, so the connection ends when the library is
    // destroyed.
    explicit ChangeCounter(VideoLibraryManager* library)
    {
        QObject::connect(library, &VideoLibraryManager::itemsChanged, library, [count = count_] { ++*count; });
    }
    int count() const { return *count_; }

private:
    std::shared_ptr<int> count_ = std::make_shared<int>(0);
};

class VideoLibrary : public ::testing::Test {
protected:
    // Each test gets a fresh fake; tests that need several independent stores make their own
    // FakeFoundation instead.
    test::FakeFoundation fake;
    PresetLibrary presets;

    // Construction reads the stored list at once, so anything store() puts in must be in place
    // before this call.
    std::unique_ptr<VideoLibraryManager> makeLibrary()
    {
        return std::make_unique<VideoLibraryManager>(fake.foundation(), presets);
    }
    QString video(const QString& name) { return fake.writeFile("videos/" + name); }
    // Writes the file inside the fake bundle's LivePresets folder; tests call it again with the
    // same filename to get the path for index queries.
    QString bundlePreset(const QString& filename) { return fake.writeFile("bundle/LivePresets/" + filename); }
    static QString folderOf(const QString& path) { return QFileInfo(path).path(); }

    // Replaces whatever is under kKey with the encoded list; it takes effect on the next
    // makeLibrary() or load().
    void store(const QList<VideoItem>& items) { fake.defaults.setData(kKey, encodeStoredLibrary(items)); }
    QJsonArray stored() const
    {
        // Gives an empty array when nothing is stored or the bytes are not a JSON array.
        return QJsonDocument::fromJson(fake.defaults.dataValue(kKey).value_or(QByteArray())).array();
    }
    // Builds an entry as an earlier run would have saved it, with a scoped bookmark (true) and no
    // url; load() works out the url from the bookmark.
    static VideoItem userEntry(const QString& path, double added = 1000)
    {
        VideoItem item;
        item.id = QUuid::createUuid();
        item.name = QFileInfo(path).completeBaseName();
        item.addedDate = Date::fromReferenceSeconds(added);
        item.bookmark = FakeBookmarks::bytesFor(path, true);
        return item;
    }
    // A preset entry carries no bookmark; load() finds its video by presetFilename in the bundle,
    // and the placeholder name is kept as given.
    static VideoItem presetEntry(const QString& filename, bool favorite = false)
    {
        VideoItem item;
        item.id = QUuid::createUuid();
        item.name = "preset";
        item.addedDate = Date::fromReferenceSeconds(1000);
        item.isFavorite = favorite;
        item.presetFilename = filename;
        return item;
    }
    static QStringList names(const QList<VideoItem>& items)
    {
        QStringList result;
        for (const VideoItem& item : items)
            result.append(item.name);
        return result;
    }
};

} // namespace

// Constructing with nothing stored must neither write to defaults nor log anything.
TEST_F(VideoLibrary, StartsEmptyWithoutStoredDataAndWritesNothing)
{
    auto library = makeLibrary();
    EXPECT_TRUE(library->items().isEmpty());
    EXPECT_EQ(fake.defaults.writeCount(), 0);
    EXPECT_TRUE(fake.log.lines().isEmpty());
}

TEST_F(VideoLibrary, AddMakesAnEntryForAUserFile)
{
    const QString path = video("Sunset.Drive.mp4");
    // The clock is moved on before the library exists, so addedDate must come from the clock at
    // the time of add (2.5 s in), not from zero.
    fake.scheduler.advance(2.5);
    auto library = makeLibrary();
    ChangeCounter changed(library.get());

    EXPECT_EQ(library->add(path), 0);

    ASSERT_EQ(library->items().size(), 1);
    const VideoItem& item = library->items()[0];
    EXPECT_FALSE(item.id.isNull());
    EXPECT_EQ(item.name, "Sunset.Drive");
    EXPECT_EQ(item.addedDate, fake.scheduler.now());
    EXPECT_EQ(item.lastPlayed, std::nullopt);
    EXPECT_FALSE(item.isFavorite);
    EXPECT_EQ(item.presetFilename, std::nullopt);
    EXPECT_EQ(item.bookmark, FakeBookmarks::bytesFor(path, true));
    EXPECT_EQ(item.url, path);
    EXPECT_TRUE(item.isAvailable());
    // Adding a user file starts security-scoped access for it, exactly once.
    EXPECT_EQ(fake.bookmarks.accessStarted, QStringList{path});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(fake.defaults.writeCount(), 0) << "add(url) leaves saving to its caller";
}

TEST_F(VideoLibrary, AddingAFileAgainUnderAnySpellingGivesTheSameEntry)
{
    const QString path = video("clip.mp4");
    const QString folder = fake.root.path() + "/videos";
    auto library = makeLibrary();
    ASSERT_EQ(library->add(path), 0);
    ChangeCounter changed(library.get());
    const int bookmarksMade = fake.bookmarks.createCount;

    // Each spelling reduces to the same standardized path: "./" and "//" collapse, "../videos"
    // cancels out, and file URLs, with or without localhost, become their path.
    const QString spellings[] = {
        path,
        folder + "/./clip.mp4",
        folder + "/../videos/clip.mp4",
        folder + "//clip.mp4",
        QUrl::fromLocalFile(path).toString(),
        "file://localhost" + QUrl::fromLocalFile(path).path(),
    };
    for (const QString& spelling : spellings) {
        EXPECT_EQ(library->index(spelling), 0) << spelling.toStdString();
        EXPECT_EQ(library->add(spelling), 0) << spelling.toStdString();
    }
    EXPECT_EQ(library->items().size(), 1);
    // A repeat add must not create another bookmark or emit itemsChanged, because the list is
    // unchanged.
    EXPECT_EQ(fake.bookmarks.createCount, bookmarksMade);
    EXPECT_EQ(fake.defaults.writeCount(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(library->index(folder + "/other.mp4"), std::nullopt);
}

// When creating a scoped bookmark fails, a plain one is stored; when both fail, the entry has no
// bookmark but keeps its url, so it is still playable in this run.
TEST_F(VideoLibrary, BookmarksFallBackToPlainThenToNone)
{
    const QString scopedFails = video("a.mp4");
    const QString bothFail = video("b.mp4");
    fake.bookmarks.failScopedCreate = {scopedFails, bothFail};
    fake.bookmarks.failPlainCreate = {bothFail};
    auto library = makeLibrary();

    EXPECT_EQ(library->items()[library->add(scopedFails)].bookmark, FakeBookmarks::bytesFor(scopedFails, false));
    const VideoItem withoutBookmark = library->items()[library->add(bothFail)];
    EXPECT_EQ(withoutBookmark.bookmark, std::nullopt);
    EXPECT_TRUE(withoutBookmark.isAvailable()) << "it plays in this run";
}

// A file becomes a preset entry only when PresetLibrary knows its name and it lies inside the
// bundle, even at the bundle root. An unknown name, a preview copy's name, a sibling folder or a
// user folder all give an ordinary entry with a bookmark and started access.
TEST_F(VideoLibrary, OnlyAKnownPresetFileInsideTheBundleBecomesAPresetEntry)
{
    const struct {
        QString path;
        bool preset;
    } cases[] = {
        {bundlePreset(kCar), true},
        {fake.writeFile("bundle/" + kF1), true},
        {fake.writeFile("bundle/LivePresets/Other clip.mp4"), false},
        {fake.writeFile("bundle/LivePresets/Car 4k wallpaper.preview-960x540.mp4"), false}, // a preview copy
        {fake.writeFile("bundle-copy/LivePresets/" + kCar), false}, // beside the bundle, not inside it
        {fake.writeFile("videos/" + kCar), false},
    };
    for (const auto& c : cases) {
        // A fresh library and a cleared access list per case, so each check sees only this one
        // add.
        auto library = makeLibrary();
        fake.bookmarks.accessStarted.clear();
        const VideoItem item = library->items()[library->add(c.path)];
        if (c.preset) {
            const QString filename = QFileInfo(c.path).fileName();
            EXPECT_EQ(item.presetFilename, filename) << c.path.toStdString();
            EXPECT_EQ(item.name, presets.presetForFilename(filename)->title) << c.path.toStdString();
            EXPECT_EQ(item.bookmark, std::nullopt) << c.path.toStdString();
            EXPECT_TRUE(fake.bookmarks.accessStarted.isEmpty()) << c.path.toStdString();
        } else {
            EXPECT_EQ(item.presetFilename, std::nullopt) << c.path.toStdString();
            EXPECT_EQ(item.name, QFileInfo(c.path).completeBaseName()) << c.path.toStdString();
            EXPECT_EQ(item.bookmark, FakeBookmarks::bytesFor(c.path, true)) << c.path.toStdString();
            EXPECT_EQ(fake.bookmarks.accessStarted, QStringList{c.path}) << c.path.toStdString();
        }
    }
}

// A preset is matched by filename anywhere inside the bundle, "../" included; a different known
// preset that was never added gives nullopt.
TEST_F(VideoLibrary, APresetIsFoundByItsFileNameWhereverInTheBundleItIs)
{
    auto library = makeLibrary();
    const qsizetype i = library->add(bundlePreset(kCar));
    EXPECT_EQ(library->index(fake.writeFile("bundle/" + kCar)), i);
    EXPECT_EQ(library->index(fake.bundle() + "/LivePresets/../" + kCar), i);
    EXPECT_EQ(library->index(bundlePreset(kF1)), std::nullopt) << "another preset is not in the library";
}

TEST_F(VideoLibrary, AddUrlsKeepsMovieFilesOnlyAndSavesOnce)
{
    const QString mp4 = video("one.mp4");
    const QString mov = video("two.mov");
    const QString m4v = video("three.m4v");
    const QString image = fake.writeFile("videos/picture.png", QByteArray::fromHex("89504e470d0a1a0a"));
    const QString text = fake.writeFile("videos/notes.txt", "hello");
    const QString folder = fake.root.path() + "/videos";
    const QString unreadableMov = fake.root.path() + "/missing/clip.mov";
    const QString unreadableTxt = fake.root.path() + "/missing/clip.txt";
    auto library = makeLibrary();
    ChangeCounter changed(library.get());

    const QStringList kept = library->add(QStringList{
        folder, image, mp4, "https://example.com/movie.mp4", text, QUrl::fromLocalFile(mov).toString(),
        "videos/one.mp4", unreadableTxt, unreadableMov, m4v, "file://otherhost/srv/clip.mp4", mp4});

    EXPECT_EQ(kept, QStringList({mp4, QUrl::fromLocalFile(mov).toString(), unreadableMov, m4v, mp4}));
    // Four entries: the repeated mp4 adds nothing, and the missing .mov is named "clip".
    EXPECT_EQ(names(library->items()), QStringList({"one", "two", "clip", "three"}));
    EXPECT_EQ(library->items()[1].url, mov) << "a file URL becomes its path";
    EXPECT_EQ(fake.defaults.writeCount(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored().size(), 4);
}

TEST_F(VideoLibrary, AddUrlsWithoutAnyMovieNeitherChangesNorSaves)
{
    auto library = makeLibrary();
    // An empty string, an ftp URL, relative paths and a relative file URL are all rejected; with
    // nothing accepted there is no change and no write.
    const QStringList kept = library->add(QStringList{fake.root.path(), fake.writeFile("a.jpg"), "ftp://h/x.mp4",
                                                      "relative/clip.mp4", "", "file:relative.mp4"});
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_TRUE(library->items().isEmpty());
    EXPECT_EQ(fake.defaults.writeCount(), 0);
}

TEST_F(VideoLibrary, AddUrlsOfKnownFilesStillSaves)
{
    const QString path = video("clip.mp4");
    auto library = makeLibrary();
    library->add(QStringList{path});
    ChangeCounter changed(library.get());
    EXPECT_EQ(library->add(QStringList{path}), QStringList{path});
    EXPECT_EQ(library->items().size(), 1);
    // Two writes: one for the first add(list), and one for this repeat even though the list is
    // unchanged, which is also why no notification fires.
    EXPECT_EQ(fake.defaults.writeCount(), 2);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(VideoLibrary, ToggleFavoriteAddsWhenNeededFlipsAndSavesEveryTime)
{
    const QString path = video("clip.mp4");
    auto library = makeLibrary();
    ChangeCounter changed(library.get());

    // An unknown path is added first and then flipped to favorite; the toggle saves at once,
    // unlike add(url).
    library->toggleFavorite(path);
    ASSERT_EQ(library->items().size(), 1);
    EXPECT_TRUE(library->items()[0].isFavorite);
    EXPECT_EQ(stored()[0].toObject().value("isFavorite"), true);

    // The URL spelling finds the same entry and flips it back rather than adding a second one.
    library->toggleFavorite(QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(library->items().size(), 1);
    EXPECT_FALSE(library->items()[0].isFavorite);
    EXPECT_EQ(fake.defaults.writeCount(), 2);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(stored()[0].toObject().value("isFavorite"), false);
}

TEST_F(VideoLibrary, RemoveDropsEveryEntryWithTheIdAndAlwaysSaves)
{
    auto library = makeLibrary();
    library->add(video("a.mp4"));
    library->add(video("b.mp4"));
    library->add(video("c.mp4"));
    ChangeCounter changed(library.get());

    // An id that matches nothing leaves the list as it is, yet the test expects the call to save
    // anyway.
    library->remove(QUuid::createUuid());
    EXPECT_EQ(names(library->items()), QStringList({"a", "b", "c"}));
    EXPECT_EQ(fake.defaults.writeCount(), 1);

    library->remove(library->items()[1].id);
    EXPECT_EQ(names(library->items()), QStringList({"a", "c"}));
    EXPECT_EQ(fake.defaults.writeCount(), 2);
    // The test expects two notifications, one per remove call, including the call that removed
    // nothing.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(VideoLibrary, IndexFollowsTheListThroughRemovalsAndAdditions)
{
    const QString a = video("a.mp4"), b = video("b.mp4"), c = video("c.mp4");
    // Two separate entries share file a; the store order is b, a, preset, a, so the first entry
    // for a is at index 1.
    VideoItem twiceFirst = userEntry(a), twiceSecond = userEntry(a), presetEntryOfCar = presetEntry(kCar);
    // The preset's video must exist in the bundle, or load would drop the preset entry.
    bundlePreset(kCar);
    store({userEntry(b), twiceFirst, presetEntryOfCar, twiceSecond});
    auto library = makeLibrary();
    EXPECT_EQ(library->index(a), 1) << "the first of two entries of one file";
    EXPECT_EQ(library->index(b), 0);
    EXPECT_EQ(library->index(bundlePreset(kCar)), 2);

    // Removing b shifts everything down: a, preset, a. Adding c then gives index 3.
    library->remove(library->items()[0].id);
    EXPECT_EQ(library->index(b), std::nullopt);
    EXPECT_EQ(library->index(a), 0);
    EXPECT_EQ(library->add(c), 3);
    EXPECT_EQ(library->index(c), 3);
    // With the first entry for a removed, the list is preset, a, c, so index(a) moves to the
    // second entry for a at 1.
    library->remove(twiceFirst.id);
    EXPECT_EQ(library->index(a), 1) << "the other entry of the file";
    EXPECT_EQ(library->index(c), 2);
    library->clearRecents(); // drops the preset that is no favourite
    EXPECT_EQ(library->index(bundlePreset(kCar)), std::nullopt);
    EXPECT_EQ(library->index(a), 0);
    EXPECT_EQ(library->index(c), 1);
    // After clearRecents the list is a, c, so b goes to the end at index 2, and a different
    // spelling still finds it there.
    EXPECT_EQ(library->add(b), 2);
    EXPECT_EQ(library->index(folderOf(b) + "/../videos/b.mp4"), 2);
}

TEST_F(VideoLibrary, RecordPlayStampsTheEntryWithNow)
{
    const QString path = video("clip.mp4");
    auto library = makeLibrary();
    fake.scheduler.advance(60);
    // recordPlay adds an unknown path, with addedDate and lastPlayed both set to now.
    library->recordPlay(path);
    ASSERT_EQ(library->items().size(), 1);
    EXPECT_EQ(library->items()[0].lastPlayed, fake.scheduler.now());
    EXPECT_EQ(library->items()[0].addedDate, fake.scheduler.now());

    fake.scheduler.advance(30.25);
    library->recordPlay(path);
    EXPECT_EQ(library->items().size(), 1);
    EXPECT_EQ(library->items()[0].lastPlayed, fake.scheduler.now());
    EXPECT_EQ(fake.defaults.writeCount(), 2);
    // lastPlayed is stored as a double of reference seconds, so the fractional 30.25 s step must
    // survive the round trip.
    EXPECT_EQ(stored()[0].toObject().value("lastPlayed").toDouble(), fake.scheduler.now().referenceSeconds());
}

TEST_F(VideoLibrary, RecentsAreTheTwentyLatestPlaysWithTiesInLibraryOrder)
{
    auto library = makeLibrary();
    for (int i = 0; i < 25; ++i) {
        // Names are zero-padded (v00…v24) and added one second apart, giving them distinct
        // addedDates in library order.
        library->add(video(QString("v%1.mp4").arg(i, 2, 10, QChar('0'))));
        fake.scheduler.advance(1);
    }
    library->add(video("never.mp4"));
    // v00..v22 played one second apart, oldest first; v23 and v24 in the same instant as v22.
    for (int i = 0; i < 23; ++i) {
        fake.scheduler.advance(1);
        library->recordPlay(fake.root.path() + QString("/videos/v%1.mp4").arg(i, 2, 10, QChar('0')));
    }
    // No clock advance here, so v24 and v23 share v22's instant; library order v22, v23, v24
    // breaks the tie regardless of call order.
    library->recordPlay(fake.root.path() + "/videos/v24.mp4");
    library->recordPlay(fake.root.path() + "/videos/v23.mp4");

    const QList<VideoItem> recents = library->recents();
    ASSERT_EQ(recents.size(), VideoLibraryManager::maxRecents);
    // Three tied entries lead, then v21 counting down; 3 + 17 (v21..v05) = 20, so v04 and older,
    // and the never-played entry, are left out.
    EXPECT_EQ(names(recents.mid(0, 4)), QStringList({"v22", "v23", "v24", "v21"}));
    EXPECT_EQ(recents.last().name, "v05");
    EXPECT_EQ(library->items().size(), 26) << "queries change nothing";
}

TEST_F(VideoLibrary, NonPresetItemsAndFavoritesAreNewestAddedFirst)
{
    auto library = makeLibrary();
    // "first" and "same-instant" share an addedDate; the expected order keeps library order for
    // that tie.
    library->toggleFavorite(video("first.mp4"));
    library->add(video("same-instant.mp4"));
    fake.scheduler.advance(10);
    library->toggleFavorite(bundlePreset(kCar));
    library->add(video("second.mp4"));
    fake.scheduler.advance(10);
    library->toggleFavorite(video("third.mp4"));
    library->add(bundlePreset(kF1));

    // Newest added first, with the two presets left out.
    EXPECT_EQ(names(library->nonPresetItems()), QStringList({"third", "second", "first", "same-instant"}));
    // Favorites mix user and preset entries in the same newest-first order; kF1 was added but
    // never favorited, so it is absent.
    EXPECT_EQ(names(library->favorites()), QStringList({"third", "Racing at Dusk", "first"}));
    EXPECT_TRUE(library->recents().isEmpty());
}

// clearRecents clears lastPlayed on every entry and drops preset entries that are not favorites.
// User entries stay whether played or not, and the whole change costs one save and one
// notification.
TEST_F(VideoLibrary, ClearRecentsForgetsPlaysAndDropsPresetsThatAreNoFavourites)
{
    auto library = makeLibrary();
    library->recordPlay(video("user.mp4"));
    library->recordPlay(bundlePreset(kCar));
    library->recordPlay(bundlePreset(kF1));
    library->toggleFavorite(bundlePreset(kF1));
    library->toggleFavorite(bundlePreset(presets.presets()[2].filename)); // a favourite never played
    library->add(video("unplayed.mp4"));
    const int writes = fake.defaults.writeCount();
    ChangeCounter changed(library.get());

    library->clearRecents();

    EXPECT_EQ(names(library->items()), QStringList({"user", "Formula 1 Speed", "Skyline in Bloom", "unplayed"}));
    for (const VideoItem& item : library->items())
        EXPECT_EQ(item.lastPlayed, std::nullopt) << item.name.toStdString();
    EXPECT_TRUE(library->recents().isEmpty());
    EXPECT_EQ(fake.defaults.writeCount(), writes + 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(VideoLibrary, SavedLibraryLoadsBackWithLocations)
{
    const QString user = video("clip.mp4");
    const QString preset = bundlePreset(kCar);
    {
        auto library = makeLibrary();
        library->recordPlay(user);
        library->toggleFavorite(preset);
    }
    fake.bookmarks.accessStarted.clear();
    const int writes = fake.defaults.writeCount();

    auto reloaded = makeLibrary();
    ASSERT_EQ(reloaded->items().size(), 2);
    EXPECT_EQ(reloaded->items()[0].url, user);
    EXPECT_EQ(reloaded->items()[0].lastPlayed, fake.scheduler.now());
    EXPECT_EQ(reloaded->items()[1].url, preset);
    EXPECT_TRUE(reloaded->items()[1].isFavorite);
    // Only the user entry starts access on reload; the preset entry has no bookmark and is found
    // in the bundle.
    EXPECT_EQ(fake.bookmarks.accessStarted, QStringList{user});
    EXPECT_EQ(fake.defaults.writeCount(), writes) << "nothing to renew, nothing written";
}

TEST_F(VideoLibrary, LoadRenewsStaleBookmarksAndSavesAtOnce)
{
    const QString stalePath = video("moved.mp4");
    const QString freshPath = video("fresh.mp4");
    VideoItem stale = userEntry(stalePath);
    // A plain bookmark reported stale; on load it is renewed as a scoped one and the list is saved
    // once, while the fresh entry stays as it was.
    stale.bookmark = FakeBookmarks::bytesFor(stalePath, false);
    store({stale, userEntry(freshPath)});
    fake.bookmarks.stale = {stalePath};
    const int writes = fake.defaults.writeCount();

    auto library = makeLibrary();

    EXPECT_EQ(library->items()[0].bookmark, FakeBookmarks::bytesFor(stalePath, true));
    EXPECT_EQ(library->items()[0].url, stalePath);
    EXPECT_EQ(fake.defaults.writeCount(), writes + 1);
    EXPECT_EQ(stored()[0].toObject().value("bookmark").toString(),
              QString::fromLatin1(FakeBookmarks::bytesFor(stalePath, true).toBase64()));
    EXPECT_EQ(stored()[1].toObject().value("bookmark").toString(),
              QString::fromLatin1(FakeBookmarks::bytesFor(freshPath, true).toBase64()));
}

// Expected urls by case: both resolves fail (none); the file resolves but cannot be read (none);
// only the plain resolve works (url); stale with no renewal possible (url, old bookmark kept); no
// bookmark (none); bytes that are not a bookmark (none). No entry is dropped and nothing is
// written.
TEST_F(VideoLibrary, BookmarksThatDoNotResolveLeaveUnavailableEntries)
{
    const QString gone = "/nowhere/gone.mp4";
    const QString unreadable = video("locked.mp4");
    const QString plainOnly = video("plain.mp4");
    const QString staleCannotRenew = video("stale.mp4");
    fake.bookmarks.failScopedResolve = {gone, plainOnly};
    fake.bookmarks.failPlainResolve = {gone};
    fake.bookmarks.unreadable = {unreadable};
    fake.bookmarks.stale = {staleCannotRenew};
    fake.bookmarks.failScopedCreate = {staleCannotRenew};
    fake.bookmarks.failPlainCreate = {staleCannotRenew};
    // These paths do not exist under the fake root; with no bookmark, or garbage bytes, the file
    // is never reached.
    VideoItem noBookmark = userEntry("/videos/none.mp4");
    noBookmark.bookmark.reset();
    VideoItem garbage = userEntry("/videos/garbage.mp4");
    garbage.bookmark = QByteArray("not a bookmark");
    const QList<VideoItem> entries = {userEntry(gone), userEntry(unreadable), userEntry(plainOnly),
                                      userEntry(staleCannotRenew), noBookmark, garbage};
    store(entries);
    const int writes = fake.defaults.writeCount();

    auto library = makeLibrary();

    ASSERT_EQ(library->items().size(), entries.size()) << "user entries stay, available or not";
    const std::optional<QString> expectedUrls[] = {std::nullopt, std::nullopt, plainOnly, staleCannotRenew,
                                                   std::nullopt, std::nullopt};
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(library->items()[i].url, expectedUrls[i]) << i;
        EXPECT_EQ(library->items()[i].bookmark, entries[i].bookmark) << "stored bookmark unchanged " << i;
    }
    EXPECT_EQ(fake.defaults.writeCount(), writes);
    EXPECT_TRUE(fake.bookmarks.accessStarted.contains(unreadable)) << "access is started before the read test";
}

// kF1's file is never written and "Retired preset.mp4" is unknown, so both preset entries are
// dropped from items. The stored bytes must stay identical, so a later run with those presets can
// still find them.
TEST_F(VideoLibrary, LoadDropsPresetEntriesWithoutAVideoButLeavesTheStoredData)
{
    bundlePreset(kCar);
    store({presetEntry(kCar), presetEntry("Retired preset.mp4", true), presetEntry(kF1), userEntry(video("u.mp4"))});
    const QByteArray before = fake.defaults.dataValue(kKey).value();
    const int writes = fake.defaults.writeCount();

    auto library = makeLibrary();

    ASSERT_EQ(library->items().size(), 2);
    EXPECT_EQ(library->items()[0].presetFilename, kCar);
    EXPECT_EQ(library->items()[0].url, fake.bundle() + "/LivePresets/" + kCar);
    EXPECT_EQ(library->items()[1].presetFilename, std::nullopt);
    EXPECT_EQ(fake.defaults.writeCount(), writes);
    EXPECT_EQ(fake.defaults.dataValue(kKey), before);
}

// A stored list holding an id more than once (a hand-edited settings file, or one a faulty program wrote): each
// entry stays one of its own. The first keeps the id; every later one gets a new id, distinct from all others, and
// keeps every other field; the new ids are written back at once and the user's log gets one line.
TEST_F(VideoLibrary, EntriesStoredUnderAnIdSeenBeforeGetNewIdsOfTheirOwn)
{
    const QUuid x = QUuid::createUuid();
    const QUuid y = QUuid::createUuid();
    const struct {
        const char* what;
        QList<QUuid> ids;
    } cases[] = {
        {"two under one id", {x, x}},
        {"three under one id", {x, x, x}},
        {"repeats among others", {x, y, x, y, x}},
        {"no id repeated", {x, y}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeFoundation fresh;
        fresh.writeFile("bundle/LivePresets/" + kCar);
        QList<VideoItem> entries;
        for (int i = 0; i < c.ids.size(); ++i) {
            // Every second entry a preset; each with a name, dates and a favourite flag of its own.
            VideoItem entry = i % 2 == 1 ? presetEntry(kCar, i % 4 == 1) : userEntry(fresh.writeFile(
                                                                               QString("videos/v%1.mov").arg(i)));
            entry.id = c.ids[i];
            entry.name = QString("entry %1").arg(i);
            entry.addedDate = Date::fromReferenceSeconds(1000 + i);
            if (i % 3 == 0)
                entry.lastPlayed = Date::fromReferenceSeconds(2000 - i);
            entries.append(entry);
        }
        fresh.defaults.setData(kKey, encodeStoredLibrary(entries));
        const int writes = fresh.defaults.writeCount();
        // An id repeats when the set of ids is smaller than the list, e.g. {x, y, x} gives 2 < 3.
        const bool repeats = QSet<QUuid>(c.ids.begin(), c.ids.end()).size() < c.ids.size();

        VideoLibraryManager library(fresh.foundation(), presets);

        ASSERT_EQ(library.items().size(), entries.size());
        QSet<QUuid> seen;
        for (int i = 0; i < entries.size(); ++i) {
            const VideoItem& item = library.items()[i];
            // The first entry under an id keeps it; every later entry under that id must have a
            // different one.
            if (seen.contains(entries[i].id))
                EXPECT_NE(item.id, entries[i].id) << i;
            else
                EXPECT_EQ(item.id, entries[i].id) << i << ": the first under an id keeps it";
            seen.insert(entries[i].id);
            EXPECT_FALSE(item.id.isNull()) << i;
            EXPECT_EQ(item.name, entries[i].name) << i;
            EXPECT_EQ(item.addedDate, entries[i].addedDate) << i;
            EXPECT_EQ(item.lastPlayed, entries[i].lastPlayed) << i;
            EXPECT_EQ(item.isFavorite, entries[i].isFavorite) << i;
            EXPECT_EQ(item.presetFilename, entries[i].presetFilename) << i;
            EXPECT_EQ(item.bookmark, entries[i].bookmark) << i;
            EXPECT_TRUE(item.isAvailable()) << i;
        }
        QSet<QUuid> ids;
        for (const VideoItem& item : library.items())
            ids.insert(item.id);
        EXPECT_EQ(ids.size(), entries.size()) << "every id its own";

        // A rewrite happens only when some id was replaced, and then exactly once.
        EXPECT_EQ(fresh.defaults.writeCount(), writes + (repeats ? 1 : 0));
        const auto storedNow = decodeStoredLibrary(fresh.defaults.dataValue(kKey).value_or(QByteArray()));
        ASSERT_TRUE(storedNow.has_value());
        ASSERT_EQ(storedNow->size(), entries.size());
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ((*storedNow)[i].id, library.items()[i].id) << i << ": stored as read";
        ASSERT_EQ(fresh.log.lines().size(), repeats ? 1 : 0);
        if (repeats) {
            // The log line is a single line with the program's prefix.
            EXPECT_TRUE(fresh.log.lines()[0].startsWith("Driftpane: ")) << fresh.log.lines()[0].toStdString();
            EXPECT_FALSE(fresh.log.lines()[0].contains('\n'));
        }

        // Read again, the library keeps the ids it gave and has nothing more to say.
        VideoLibraryManager again(fresh.foundation(), presets);
        ASSERT_EQ(again.items().size(), entries.size());
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ(again.items()[i].id, library.items()[i].id) << i;
        EXPECT_EQ(fresh.log.lines().size(), repeats ? 1 : 0);
    }
}

// load() on an unchanged list emits nothing. Equality ignores name and addedDate, so a change to
// those is taken without a notification, while a changed isFavorite emits one.
TEST_F(VideoLibrary, AWholeListAssignmentNotifiesOnlyWhenTheListDiffers)
{
    const QString path = video("clip.mp4");
    store({userEntry(path)});
    auto library = makeLibrary();
    ChangeCounter changed(library.get());

    library->load();
    EXPECT_EQ(changed.count(), 0) << "the same list again";

    QList<VideoItem> renamed = library->items();
    renamed[0].name = "another name";
    renamed[0].addedDate = Date::fromReferenceSeconds(5);
    store(renamed);
    library->load();
    EXPECT_EQ(changed.count(), 0) << "name and added date take no part in equality";
    EXPECT_EQ(library->items()[0].name, "another name") << "but the new values are taken";

    QList<VideoItem> favourite = library->items();
    favourite[0].isFavorite = true;
    store(favourite);
    library->load();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(VideoLibrary, AStoredListThatCannotBeReadIsKeptAsideBeforeTheLibraryStartsEmpty)
{
    // The second object lacks isFavorite, which makes the whole list unreadable rather than only
    // that entry.
    const QByteArray lackingFavorite =
        R"([{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"a","addedDate":1,"isFavorite":false},)"
        R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","name":"b","addedDate":2}])";
    // Unreadable forms: a missing field, bytes that are not JSON, a value that is not a data
    // object, and a data object whose text is not base64.
    const QJsonValue cases[] = {
        UserDefaults::dataObject(lackingFavorite),
        UserDefaults::dataObject("not json"),
        QJsonValue(QStringLiteral("a string where data belongs")),
        QJsonObject{{"data", "%%% not base64"}},
    };
    for (const QJsonValue& original : cases) {
        test::FakeFoundation fresh;
        // A fixed UTC clock makes the backup key's timestamp suffix predictable.
        fresh.scheduler.setNow(Date::fromDateTime(QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8), Qt::UTC)));
        fresh.defaults.setValue(kKey, original);
        VideoLibraryManager library(fresh.foundation(), presets);

        EXPECT_TRUE(library.items().isEmpty());
        const QString backupKey = kKey + ".unreadable-20240305T060708Z";
        // The original value is copied verbatim to the backup key and the main key is removed, so
        // the library starts empty and the next save writes a fresh list.
        EXPECT_EQ(fresh.defaults.value(backupKey), original);
        EXPECT_FALSE(fresh.defaults.contains(kKey));
        ASSERT_EQ(fresh.log.lines().size(), 1);
        EXPECT_TRUE(fresh.log.lines()[0].startsWith("Driftpane: ")) << fresh.log.lines()[0].toStdString();
        EXPECT_TRUE(fresh.log.lines()[0].contains(backupKey)) << fresh.log.lines()[0].toStdString();

        library.add(QStringList{fresh.writeFile("clip.mp4")});
        EXPECT_EQ(fresh.defaults.value(backupKey), original) << "a later save leaves the backup alone";
    }
    // dataObject keeps bytes as base64 text under "data", so the backup still holds the bytes that
    // could not be read.
    EXPECT_EQ(UserDefaults::dataObject(lackingFavorite).toObject().value("data").toString(),
              QString::fromLatin1(lackingFavorite.toBase64()))
        << "the backup holds the original bytes";
}

TEST_F(VideoLibrary, ABackupNeverReplacesAnEarlierOne)
{
    // Both broken lists are read at the same clock instant, so the second backup's key collides
    // with the first and gets "-2" appended.
    fake.defaults.setData(kKey, "broken");
    makeLibrary();
    fake.defaults.setData(kKey, "broken again");
    makeLibrary();
    const QString first = kKey + ".unreadable-" + fake.scheduler.now().toDateTime().toString("yyyyMMdd'T'HHmmss'Z'");
    EXPECT_EQ(fake.defaults.dataValue(first), QByteArray("broken"));
    EXPECT_EQ(fake.defaults.dataValue(first + "-2"), QByteArray("broken again"));
}

TEST_F(VideoLibrary, StoresTheExactCompactForm)
{
    // The clock starts at 700000000.125, and the 0.5 s step gives the preset 700000000.625; both
    // fractions must appear exactly in the JSON.
    fake.scheduler.setNow(Date::fromReferenceSeconds(700000000.125));
    const QString path = video("clip.mp4");
    auto library = makeLibrary();
    library->add(QStringList{path});
    fake.scheduler.advance(0.5);
    library->toggleFavorite(bundlePreset(kCar));

    const QString userId = library->items()[0].id.toString(QUuid::WithoutBraces).toUpper();
    const QString presetId = library->items()[1].id.toString(QUuid::WithoutBraces).toUpper();
    // Expected compact form, keys in this order: ids uppercase without braces, lastPlayed left out
    // when unset, bookmark as base64, a preset with presetFilename and no bookmark, and no
    // whitespace.
    const QByteArray expected =
        QString(R"([{"id":"%1","name":"clip","addedDate":700000000.125,"isFavorite":false,"bookmark":"%2"},)"
                R"({"id":"%3","name":"Racing at Dusk","addedDate":700000000.625,"isFavorite":true,)"
                R"("presetFilename":"Car 4k wallpaper.mp4"}])")
            .arg(userId, QString::fromLatin1(FakeBookmarks::bytesFor(path, true).toBase64()), presetId)
            .toUtf8();
    EXPECT_EQ(fake.defaults.dataValue(kKey), expected);
}

TEST_F(VideoLibrary, SecurityScopeStartsOncePerStandardizedPathAndRetriesAfterAFailure)
{
    const QString path = video("clip.mp4");
    const QString denied = video("denied.mp4");
    fake.bookmarks.deniedAccess = {denied};
    auto library = makeLibrary();

    // All three spellings standardize to one path, so access is started only on the first call.
    library->startSecurityScope(path);
    library->startSecurityScope(fake.root.path() + "/videos/../videos/./clip.mp4");
    library->startSecurityScope(QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(fake.bookmarks.accessStarted, QStringList{path});

    // Denied access is not recorded, so a later call for the same file tries again.
    library->startSecurityScope(denied);
    EXPECT_FALSE(library->accessedScopePaths().contains(denied));
    fake.bookmarks.deniedAccess.clear();
    const QString unclean = fake.root.path() + "/videos/./denied.mp4";
    library->startSecurityScope(unclean);
    // The fake sees the URL exactly as passed, "./" included, while accessedScopePaths records the
    // standardized path.
    EXPECT_EQ(fake.bookmarks.accessStarted, QStringList({path, unclean})) << "the URL itself is asked for";
    EXPECT_EQ(library->accessedScopePaths(), QSet<QString>({path, denied}));
}

TEST_F(VideoLibrary, ResolveBookmarkGivesTheFileAndRenewsStaleBytes)
{
    const QString path = video("clip.mp4");
    auto library = makeLibrary();

    // A fresh bookmark resolves to its path with no renewed bytes.
    const auto fresh = library->resolveBookmark(FakeBookmarks::bytesFor(path, true));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->url, path);
    EXPECT_EQ(fresh->renewedBookmark, std::nullopt);

    fake.bookmarks.stale = {path};
    fake.bookmarks.failScopedCreate = {path};
    // When stale, new bytes are made; scoped creation fails here, so plain bytes are returned.
    const auto renewed = library->resolveBookmark(FakeBookmarks::bytesFor(path, true));
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->renewedBookmark, FakeBookmarks::bytesFor(path, false)) << "plain when scoped fails";

    EXPECT_EQ(library->resolveBookmark("garbage"), std::nullopt);
}
