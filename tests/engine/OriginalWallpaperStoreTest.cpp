/*
 * Exercises OriginalWallpaperStore, which turns a video into a JPEG still, sets it as the desktop
 * picture of the requested screens and records each screen's own picture so restoreOriginals can
 * put it back. The fixture wires the store to fakes for screens, desktop pictures, media and
 * foundation services, and holds background work in HeldExecutor so a test decides when decoding
 * runs; results reach the store only when the fake scheduler runs its posted callbacks. A request
 * advances the store's generation before applying a still, and that number is what lets stale or
 * cancelled work be dropped. Records persist as JSON under storageKey in the fake defaults, and a
 * fresh store reads them back.
 */
#include "engine/OriginalWallpaperStore.h"
#include "engine/StillFiles.h"
#include "platform/desktop/FakeDesktopPictures.h"
#include "platform/media/FakeMedia.h"
#include "platform/x11/FakeScreens.h"
#include "tests/support/FakeFoundation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <gtest/gtest.h>

#include <memory>

namespace dp {
namespace {

// Holds the background work so a test can finish it in any order.
class HeldExecutor final : public Executor {
public:
    // Tasks are only queued here, so no still is made until runAt or runAll is called.
    void run(Task task) override { tasks.push_back(std::move(task)); }
    void runAt(std::size_t index)
    {
        // The task is moved out and erased before it runs, so work it queues while running cannot
        // shift or overwrite the entry being run.
        Task task = std::move(tasks.at(index));
        tasks.erase(tasks.begin() + static_cast<std::ptrdiff_t>(index));
        task();
    }
    void runAll()
    {
        // Always runs the oldest entry, so tasks queued during a run also finish before this
        // returns.
        while (!tasks.empty())
            runAt(0);
    }
    std::vector<Task> tasks;
};

const QString videoA = QStringLiteral("/videos/a.mp4");
const QString videoB = QStringLiteral("/videos/b.mp4");
// Expected still names for videoA and videoB as stillFileName derives them from each path's
// digest.
const QString stillA = QStringLiteral("still-9ec49090b225b812.jpg");
const QString stillB = QStringLiteral("still-ae391d5d89080d26.jpg");

// The built-in screen carries a UUID, so its record key is that UUID; the external one has none
// and is keyed by its display number.
const ScreenInfo builtIn{1, QRect(0, 0, 1440, 900), 2.0, QStringLiteral("Built-in Display"),
                         QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")};
const ScreenInfo external{2, QRect(1440, 0, 1920, 1080), 1.0, QStringLiteral("HDMI-1"), std::nullopt};
const QString builtInKey = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
const QString externalKey = QStringLiteral("display-2");

class OriginalWallpaperStoreTest : public ::testing::Test {
protected:
    // Display 1 starts on beach at scaling 1 with no clipping choice, display 2 on forest at
    // scaling 3 without clipping, and both videos decode to a solid 64×36 frame.
    OriginalWallpaperStoreTest()
    {
        beach = fileURLText(ff.writeFile(QStringLiteral("pictures/beach.jpg")));
        forest = fileURLText(ff.writeFile(QStringLiteral("pictures/forest.png")));
        screens.list = {builtIn, external};
        pictures.pictures[1] = {beach, {1, std::nullopt}};
        pictures.pictures[2] = {forest, {3, false}};
        for (const QString& video : {videoA, videoB}) {
            media.assetSetup[video] = [](media::FakeAsset& asset) {
                QImage frame(64, 36, QImage::Format_RGB32);
                frame.fill(QColor(200, 80, 40));
                asset.image = frame;
            };
        }
    }

    // Built on each call so a test that sets locations before the first store() call gets its own
    // folders.
    Foundation foundation()
    {
        return Foundation{ff.scheduler, ff.defaults, ff.bookmarks, ff.contentTypes,
                          locations ? *locations : ff.locations, ff.log, ff.random, executor};
    }
    OriginalWallpaperStore& store()
    {
        // Created lazily; tests reset store_ to act out a restart, and the next call builds a
        // store that reads the persisted records again.
        if (!store_)
            store_ = std::make_unique<OriginalWallpaperStore>(foundation(), screens, pictures, media);
        return *store_;
    }
    // What the controller does for a still request.
    void request(const QString& video, const std::vector<ScreenInfo>& on)
    {
        // The generation is advanced first and the same value handed to applyStill, so any earlier
        // request still in flight no longer matches and is dropped.
        store().setGeneration(store().generation() + 1);
        store().applyStill(QUrl::fromLocalFile(video), store().generation(), on);
    }
    void finishStills()
    {
        // Decoding runs first and the posted completions after it, because pictures are set only
        // in those completions.
        executor.runAll();
        ff.scheduler.runPosted();
    }
    QString stillsFolder() const { return ff.dataHome() + QStringLiteral("/Driftpane/Stills"); }
    QString stillURL(const QString& name) const { return fileURLText(stillsFolder() + QLatin1Char('/') + name); }
    QStringList stillsOnDisk() const
    {
        // System is included so that links and other non-regular entries in the folder are listed
        // too; sorting by name keeps comparisons stable.
        return QDir(stillsFolder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString pictureOf(quint32 display) const { return pictures.pictures.at(display).url; }

    test::FakeFoundation ff;
    std::optional<Locations> locations;
    HeldExecutor executor;
    FakeScreens screens;
    FakeDesktopPictures pictures;
    media::FakeMediaEngine media;
    QString beach;
    QString forest;
    std::unique_ptr<OriginalWallpaperStore> store_;
};

TEST_F(OriginalWallpaperStoreTest, screenKeysUseTheUuidElseTheDisplayNumber)
{
    EXPECT_EQ(OriginalWallpaperStore::screenKey(builtIn), builtInKey);
    EXPECT_EQ(OriginalWallpaperStore::screenKey(external), externalKey);
    EXPECT_EQ(OriginalWallpaperStore::screenKey(ScreenInfo{}), QStringLiteral("display-0"));
}

TEST_F(OriginalWallpaperStoreTest, stillNamesComeFromTheVideoPathDigest)
{
    EXPECT_EQ(stillFileName(videoA), stillA);
    EXPECT_EQ(stillFileName(QStringLiteral("/videos/My Film.mov")), QStringLiteral("still-47e3bc43644b7ade.jpg"));
    EXPECT_TRUE(isStillFileName(stillA));
    for (const char* name : {"still-9ec49090b225b81.jpg", "still-9EC49090B225B812.jpg", "still-9ec49090b225b812.jpeg",
                             "xstill-9ec49090b225b812.jpg", "still-9ec49090b225b812.jpg.tmp"})
        EXPECT_FALSE(isStillFileName(QString::fromLatin1(name))) << name;
}

// Options are scaling then allowClipping: the still is always set at scaling 3 with clipping
// allowed, whatever the screen had before.
TEST_F(OriginalWallpaperStoreTest, firstStillRecordsTheUsersPictureOnceAndShowsTheStill)
{
    request(videoA, {builtIn});
    finishStills();

    ASSERT_EQ(store().originals().size(), 1u);
    EXPECT_EQ(store().originals().at(builtInKey), (OriginalWallpaper{beach, 1, std::nullopt}));
    EXPECT_EQ(pictureOf(1), stillURL(stillA));
    EXPECT_EQ(pictures.pictures.at(1).options, (DesktopPictureOptions{3, true}));
    EXPECT_EQ(pictureOf(2), forest) << "a screen not asked for keeps its picture";

    // Only fields the screen had are written, so allowClipping is absent here; Qt's JSON writer
    // sorts keys, giving scaling before url.
    const QString expectedJson = QStringLiteral(R"({"%1":{"scaling":1,"url":"%2"}})").arg(builtInKey, beach);
    EXPECT_EQ(ff.defaults.dataValue(OriginalWallpaperStore::storageKey), expectedJson.toUtf8());

    // The still itself: a JPEG of the frame, asked for as the first frame within half a second, at most 5120².
    QImageReader reader(stillsFolder() + QLatin1Char('/') + stillA);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(64, 36));
    ASSERT_EQ(media.assets.size(), 1u);
    ASSERT_EQ(media.assets[0]->imageRequests.size(), 1u);
    const media::ImageRequest& asked = media.assets[0]->imageRequests[0];
    EXPECT_EQ(asked.time.seconds(), 0.0);
    EXPECT_EQ(asked.toleranceBefore, 0.0);
    EXPECT_EQ(asked.toleranceAfter, 0.5);
    EXPECT_EQ(asked.maximumSize, QSize(5120, 5120));
    EXPECT_TRUE(asked.appliesPreferredTransform);

    // Another video later: the record keeps the user's picture, the new still replaces the old one.
    request(videoB, {builtIn});
    finishStills();
    EXPECT_EQ(store().originals().at(builtInKey).url, beach);
    EXPECT_EQ(pictureOf(1), stillURL(stillB));
    EXPECT_EQ(stillsOnDisk(), QStringList{stillB});
}

TEST_F(OriginalWallpaperStoreTest, aDarkSchemePictureAndTheDesktopsOwnFitAreRecordedAndPutBackExactly)
{
    const QString night = fileURLText(ff.writeFile(QStringLiteral("pictures/night.jpg")));
    // The options here carry scaling 2, no clipping choice and a style, and the last field is the
    // dark-scheme picture.
    const DesktopPicture own{beach, {2, std::nullopt, QStringLiteral("wallpaper")}, night};
    pictures.pictures[1] = own;
    pictures.darkScheme = true;

    request(videoA, {builtIn});
    finishStills();
    EXPECT_EQ(store().originals().at(builtInKey),
              (OriginalWallpaper{beach, 2, std::nullopt, night, QStringLiteral("wallpaper")}));
    const QString expectedJson =
        QStringLiteral(R"({"%1":{"darkURL":"%2","scaling":2,"style":"wallpaper","url":"%3"}})")
            .arg(builtInKey, night, beach);
    EXPECT_EQ(ff.defaults.dataValue(OriginalWallpaperStore::storageKey), expectedJson.toUtf8());
    // The still clears the dark picture and the style, so only the still shows in either scheme.
    EXPECT_EQ(pictures.pictures.at(1), (DesktopPicture{stillURL(stillA), {3, true}, std::nullopt}));

    // Read back after a restart, and put back as it was.
    store_.reset();
    store().restoreOriginals();
    EXPECT_EQ(pictures.pictures.at(1), own);
    EXPECT_TRUE(store().originals().empty());
}

// A screen already showing one of the store's stills is skipped entirely: recording it would save
// a still as the user's picture, so nothing is set or stored.
TEST_F(OriginalWallpaperStoreTest, aScreenAlreadyShowingAStillGetsNoRecordAndNoNewStill)
{
    QDir().mkpath(stillsFolder());
    ff.writeFile(QStringLiteral("data/Driftpane/Stills/") + stillB);
    pictures.pictures[1] = {stillURL(stillB), {3, true}};

    request(videoA, {builtIn});
    finishStills();

    EXPECT_TRUE(store().originals().empty());
    EXPECT_EQ(pictureOf(1), stillURL(stillB));
    EXPECT_EQ(pictures.setCount, 0);
    EXPECT_FALSE(ff.defaults.contains(OriginalWallpaperStore::storageKey));
}

// With no current picture there is nothing to record, so no still is set either.
TEST_F(OriginalWallpaperStoreTest, aScreenWithoutAPictureIsLeftAlone)
{
    pictures.pictures.erase(1);
    request(videoA, {builtIn});
    finishStills();
    EXPECT_TRUE(store().originals().empty());
    EXPECT_FALSE(pictures.pictures.contains(1));
}

// Both orders are tried; whichever task finishes first, only the still for the latest generation
// is set, exactly once.
TEST_F(OriginalWallpaperStoreTest, onlyTheLatestOfTwoRequestsIsShownWhicheverFinishesFirst)
{
    for (const bool firstFinishesLast : {true, false}) {
        SCOPED_TRACE(firstFinishesLast ? "first finishes last" : "first finishes first");
        store_.reset();
        QDir(stillsFolder()).removeRecursively();
        pictures.pictures[1] = {beach, {1, std::nullopt}};
        pictures.setCount = 0;

        request(videoA, {builtIn});
        request(videoB, {builtIn});
        // Both decodes are queued before either runs, which is what makes the first one stale.
        ASSERT_EQ(executor.tasks.size(), 2u);
        executor.runAt(firstFinishesLast ? 1 : 0);
        ff.scheduler.runPosted();
        executor.runAll();
        ff.scheduler.runPosted();

        EXPECT_EQ(pictureOf(1), stillURL(stillB));
        EXPECT_EQ(pictures.setCount, 1);
        EXPECT_EQ(store().originals().at(builtInKey).url, beach);
    }
}

// restoreOriginals advances the generation, so a decode already queued finishes without setting
// anything.
TEST_F(OriginalWallpaperStoreTest, aRestoreCancelsTheStillBeingMade)
{
    request(videoA, {builtIn});
    const int requested = store().generation();
    store().restoreOriginals();
    EXPECT_EQ(store().generation(), requested + 1);
    finishStills();
    EXPECT_EQ(pictureOf(1), beach);
    EXPECT_EQ(pictures.setCount, 0);
    EXPECT_TRUE(store().originals().empty());
}

TEST_F(OriginalWallpaperStoreTest, theSameVideoReusesItsStillWithoutDecoding)
{
    request(videoA, {builtIn});
    finishStills();
    request(videoA, {builtIn, external});
    // The still file already exists, so no task is queued, but applying it still goes through a
    // posted callback, hence runPosted.
    EXPECT_TRUE(executor.tasks.empty()) << "the still exists: no frame is grabbed";
    ff.scheduler.runPosted();
    EXPECT_EQ(media.assets.size(), 1u);
    EXPECT_EQ(pictureOf(2), stillURL(stillA));
    // The external screen joins with its own record even though the still was made for the
    // built-in one.
    EXPECT_EQ(store().originals().at(externalKey), (OriginalWallpaper{forest, 3, false}));
}

TEST_F(OriginalWallpaperStoreTest, noFrameMeansNoStillNoChangeAndNoLog)
{
    media.assetSetup[videoA] = [](media::FakeAsset& asset) {
        // A decode failure leaves every screen untouched, writes no file and logs nothing.
        asset.image = media::Result<QImage>::failure(QStringLiteral("cannot decode"));
    };
    request(videoA, {builtIn});
    finishStills();
    EXPECT_EQ(pictureOf(1), beach);
    EXPECT_TRUE(store().originals().empty());
    EXPECT_TRUE(stillsOnDisk().isEmpty());
    EXPECT_TRUE(ff.log.lines().isEmpty());

    // Starts at a non-null value so a callback that never ran can be told apart from one that
    // reported nullopt.
    std::optional<QUrl> made = QUrl(QStringLiteral("unset"));
    // A remote URL has no local file, so makeStill reports nullopt.
    store().makeStill(QUrl(QStringLiteral("https://example.com/a.mp4")), [&](std::optional<QUrl> still) {
        made = still;
    });
    EXPECT_EQ(made, std::nullopt) << "only local files have stills";
}

TEST_F(OriginalWallpaperStoreTest, aStillThatCannotBeSetIsLoggedAndTheRecordKept)
{
    // When setting the still fails, the message names the screen and the platform error, and the
    // record of the user's picture stays.
    pictures.failing[1] = QStringLiteral("The desktop background settings are locked.");
    request(videoA, {builtIn});
    finishStills();
    EXPECT_EQ(ff.log.lines(), QStringList{QStringLiteral("Driftpane: could not set lock screen still on Built-in "
                                                         "Display: The desktop background settings are locked.")});
    EXPECT_EQ(store().originals().at(builtInKey).url, beach);
    EXPECT_EQ(pictureOf(1), beach);
}

TEST_F(OriginalWallpaperStoreTest, restorePutsBackOnlyWhereAStillShows)
{
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        // The string picks which picture to expect afterwards; any other value checks no picture
        // at all.
        QString pictureAfter; // empty: the still is left
        bool restored;
    };
    const Case cases[] = {
        {"still showing", [] {}, QStringLiteral("beach"), true},
        {"user chose another picture",
         [this] { pictures.pictures[1] = {forest, {2, std::nullopt}}; },
         QStringLiteral("forest"), false},
        {"screen shows no picture", [this] { pictures.pictures.erase(1); }, QString(),
         false},
        {"saved picture deleted",
         [this] { QFile::remove(QUrl(beach).toLocalFile()); }, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.reset();
        // Defaults are cleared and beach rewritten because an earlier case deletes the file and
        // restores drop the stored record.
        ff.defaults.remove(OriginalWallpaperStore::storageKey);
        beach = fileURLText(ff.writeFile(QStringLiteral("pictures/beach.jpg")));
        pictures.pictures[1] = {beach, {1, std::nullopt}};
        request(videoA, {builtIn});
        finishStills();
        c.meanwhile();
        const int setsBefore = pictures.setCount;

        store().restoreOriginals();

        // Exactly one set happens when the saved picture is put back, and none when the screen
        // shows anything other than the still or the saved file is gone.
        EXPECT_EQ(pictures.setCount - setsBefore, c.restored ? 1 : 0);
        if (c.pictureAfter == QLatin1String("beach")) {
            EXPECT_EQ(pictureOf(1), beach);
            EXPECT_EQ(pictures.pictures.at(1).options, (DesktopPictureOptions{1, std::nullopt}));
        } else if (c.pictureAfter == QLatin1String("forest")) {
            EXPECT_EQ(pictureOf(1), forest);
        }
        // The record is dropped even when nothing was put back, so a stale record never lingers.
        EXPECT_TRUE(store().originals().empty()) << "the record is dropped in every case";
        EXPECT_FALSE(ff.defaults.contains(OriginalWallpaperStore::storageKey));
    }
}

TEST_F(OriginalWallpaperStoreTest, aFailedRestoreKeepsTheRecordForTheNextOne)
{
    request(videoA, {builtIn});
    finishStills();
    pictures.failing[1] = QStringLiteral("The desktop background settings are locked.");

    // A failed restore is logged, keeps the record in memory and in defaults, and leaves the still
    // on show in place.
    store().restoreOriginals();
    EXPECT_EQ(ff.log.lines(), QStringList{QStringLiteral("Driftpane: could not restore desktop picture on Built-in "
                                                         "Display: The desktop background settings are locked.")});
    EXPECT_EQ(store().originals().at(builtInKey).url, beach);
    EXPECT_TRUE(ff.defaults.contains(OriginalWallpaperStore::storageKey));
    EXPECT_EQ(stillsOnDisk(), QStringList{stillA}) << "the still on show is not pruned";

    pictures.failing.clear();
    // The retry succeeds, drops the record and prunes the still that no screen shows any more.
    store().restoreOriginals();
    EXPECT_EQ(pictureOf(1), beach);
    EXPECT_TRUE(store().originals().empty());
    EXPECT_TRUE(stillsOnDisk().isEmpty());
}

TEST_F(OriginalWallpaperStoreTest, recordsOfDisconnectedScreensSurviveUntilTheyAreBack)
{
    request(videoA, {builtIn, external});
    finishStills();
    ASSERT_EQ(store().originals().size(), 2u);

    screens.list = {builtIn};
    // Only connected screens are restored; the external screen's record is kept until it is back.
    store().restoreOriginals();
    EXPECT_EQ(pictureOf(1), beach);
    EXPECT_EQ(pictureOf(2), stillURL(stillA)) << "not connected: left as it is";
    ASSERT_EQ(store().originals().size(), 1u);

    // The record is stored, so it survives a restart too.
    store_.reset();
    EXPECT_EQ(store().originals().at(externalKey), (OriginalWallpaper{forest, 3, false}));

    screens.list = {builtIn, external};
    store().restoreOriginals();
    EXPECT_EQ(pictureOf(2), forest);
    EXPECT_EQ(pictures.pictures.at(2).options, (DesktopPictureOptions{3, false}));
    EXPECT_TRUE(store().originals().empty());
    EXPECT_FALSE(ff.defaults.contains(OriginalWallpaperStore::storageKey));
}

// Generation goes from 0 to 1, but with no records nothing is written, set or pruned.
TEST_F(OriginalWallpaperStoreTest, restoreWithoutRecordsOnlyMovesTheGeneration)
{
    QDir().mkpath(stillsFolder());
    ff.writeFile(QStringLiteral("data/Driftpane/Stills/") + stillB);
    const int writes = ff.defaults.writeCount();
    store().restoreOriginals();
    EXPECT_EQ(store().generation(), 1);
    EXPECT_EQ(ff.defaults.writeCount(), writes);
    EXPECT_EQ(pictures.setCount, 0);
    EXPECT_EQ(stillsOnDisk(), QStringList{stillB}) << "nothing is pruned";
}

TEST_F(OriginalWallpaperStoreTest, pruningDeletesOnlyUnusedStillsOfOurOwn)
{
    QDir().mkpath(stillsFolder());
    const QString stale = QStringLiteral("still-0123456789abcdef.jpg");
    const QString shownElsewhere = QStringLiteral("still-fedcba9876543210.jpg");
    const QString linked = QStringLiteral("still-1111111111111111.jpg");
    const QString folderLike = QStringLiteral("still-2222222222222222.jpg");
    const QString shownInTheDark = QStringLiteral("still-3333333333333333.jpg");
    ff.writeFile(QStringLiteral("data/Driftpane/Stills/") + stale);
    ff.writeFile(QStringLiteral("data/Driftpane/Stills/") + shownElsewhere);
    ff.writeFile(QStringLiteral("data/Driftpane/Stills/") + shownInTheDark);
    ff.writeFile(QStringLiteral("data/Driftpane/Stills/notes.txt"));
    const QString target = ff.writeFile(QStringLiteral("pictures/precious.jpg"));
    // A link inside the folder to a file outside it must not be followed, so the target survives
    // pruning.
    QFile::link(target, stillsFolder() + QLatin1Char('/') + linked);
    QDir().mkpath(stillsFolder() + QLatin1Char('/') + folderLike);
    // Display 2 shows one still and has another as its dark picture, so both count as in use.
    pictures.pictures[2] = {stillURL(shownElsewhere), {3, true}, stillURL(shownInTheDark)};

    request(videoA, {builtIn});
    finishStills();

    // Only the unused still with a valid name is deleted; the text file, the link, the directory,
    // the stills in use and the new still remain, listed by name.
    EXPECT_EQ(stillsOnDisk(), (QStringList{QStringLiteral("notes.txt"), linked, folderLike, shownInTheDark, stillA,
                                           shownElsewhere}));
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(OriginalWallpaperStoreTest, storedRecordsAreReadBackOrIgnoredAsAWhole)
{
    struct Case {
        const char* name;
        QByteArray stored;
        // nullopt means the stored value must be ignored and the store start empty.
        std::optional<OriginalWallpapers> expected; // nothing: the store starts empty
    };
    const QString url = QStringLiteral("file:///home/u/Pictures/a%20b.jpg");
    // One bad record anywhere, a non-object root, scaling that is negative or not whole, or a
    // field of the wrong JSON type discards every record.
    const Case cases[] = {
        {"full record", R"({"K":{"url":"file:///home/u/Pictures/a%20b.jpg","scaling":3,"allowClipping":false}})",
         OriginalWallpapers{{QStringLiteral("K"), {url, 3, false}}}},
        {"url only", R"({"K":{"url":"file:///home/u/Pictures/a%20b.jpg"}})",
         OriginalWallpapers{{QStringLiteral("K"), {url, std::nullopt, std::nullopt}}}},
        {"not JSON", "{\"K\":", std::nullopt},
        {"an array", R"([{"url":"file:///a.jpg"}])", std::nullopt},
        {"one bad record spoils all", R"({"K":{"url":"file:///a.jpg"},"L":{"scaling":1}})", std::nullopt},
        {"negative scaling", R"({"K":{"url":"file:///a.jpg","scaling":-1}})", std::nullopt},
        {"fractional scaling", R"({"K":{"url":"file:///a.jpg","scaling":1.5}})", std::nullopt},
        {"clipping as a number", R"({"K":{"url":"file:///a.jpg","allowClipping":1}})", std::nullopt},
        {"dark picture and style",
         R"({"K":{"url":"file:///home/u/Pictures/a%20b.jpg","darkURL":"file:///d.jpg","style":"spanned"}})",
         OriginalWallpapers{{QStringLiteral("K"), {url, std::nullopt, std::nullopt, QStringLiteral("file:///d.jpg"),
                                                   QStringLiteral("spanned")}}}},
        {"dark picture as a number", R"({"K":{"url":"file:///a.jpg","darkURL":7}})", std::nullopt},
        {"style as a list", R"({"K":{"url":"file:///a.jpg","style":["zoom"]}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ff.defaults.setData(OriginalWallpaperStore::storageKey, c.stored);
        store_.reset();
        // A whole-or-nothing read shows up as either the expected map or an empty one.
        EXPECT_EQ(store().originals(), c.expected.value_or(OriginalWallpapers{}));
    }
    // A value stored as a string rather than data is also ignored.
    ff.defaults.setString(OriginalWallpaperStore::storageKey, QStringLiteral("not data"));
    store_.reset();
    EXPECT_TRUE(store().originals().empty());
}

TEST_F(OriginalWallpaperStoreTest, withoutADataFolderStillsGoToThePrivateTemporaryFolder)
{
    // An empty data home makes the store fall back to the private temporary directory.
    locations.emplace(QString(), ff.configHome(), ff.bundle(), ff.tmp());
    request(videoA, {builtIn});
    finishStills();

    const std::optional<QString> folder = store().stillsDirectory();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, locations->privateTemporaryDirectory() + QStringLiteral("/Stills"));
    EXPECT_TRUE(isPathInside(*folder, ff.tmp()));
    // In QFileDevice::Permissions 0x0077 covers the group and other bits, so none of them may be
    // set.
    EXPECT_EQ(QFileInfo(locations->privateTemporaryDirectory()).permissions() & 0x0077, QFileDevice::Permissions())
        << "only the user can enter the folder";
    EXPECT_EQ(pictureOf(1), fileURLText(*folder + QLatin1Char('/') + stillA));
}

} // namespace
} // namespace dp
