// The pages' lists over the real library and controller (on fakes): each library change reaches the views as the
// few row changes it makes, never as a rebuilt list, and the rows always match the library's own list.
#include "tests/support/ControllerFixture.h"
#include "ui/dashboard/VideoListModel.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QStringList>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {

// What a view of the model is told, in order: "insert 0-1", "remove 2-2", "move 3 to 0", "change 1-1", "reset".
class RowEvents {
public:
    explicit RowEvents(QAbstractItemModel& model)
    {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
                         [this](const QModelIndex&, int first, int last) { add(QStringLiteral("insert %1-%2").arg(first).arg(last)); });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
                         [this](const QModelIndex&, int first, int last) { add(QStringLiteral("remove %1-%2").arg(first).arg(last)); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context_,
                         [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                             add(QStringLiteral("move %1 to %2").arg(first).arg(to));
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context_,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             add(QStringLiteral("change %1-%2").arg(from.row()).arg(to.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &context_, [this] { add(QStringLiteral("reset")); });
    }
    QStringList take() { return std::exchange(events_, {}); }

private:
    void add(const QString& event) { events_ << event; }
    QObject context_;
    QStringList events_;
};

// How many times the views were told that each row's subtitle changed, by the row's name.
class SubtitleTells {
public:
    explicit SubtitleTells(const VideoListModel& model) : model_(model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &context_,
                         [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                             if (roles.isEmpty() || roles.contains(VideoListModel::SubtitleRole))
                                 for (int row = from.row(); row <= to.row(); ++row)
                                     ++tells_[model_.rows().at(row).name];
                         });
    }
    QMap<QString, int> take() { return std::exchange(tells_, {}); }

private:
    const VideoListModel& model_;
    QObject context_;
    QMap<QString, int> tells_;
};

// The rows of whatever list a test gives, as a page shows a list of the library.
class GivenRows : public VideoListModel {
public:
    explicit GivenRows(Scheduler& scheduler) : VideoListModel(scheduler) {}
    void show(QList<VideoItem> entries)
    {
        given_ = std::move(entries);
        reconcile();
    }

protected:
    QList<VideoItem> query() const override { return given_; }

private:
    QList<VideoItem> given_;
};

struct Lists : ::testing::Test {
    ControllerFixture fixture;
    WallpaperController controller{fixture.environment()};
    VideoLibraryManager& library = *fixture.library;

    // A video file in the user's folder, added to the library a second after the one before.
    QString add(const QString& name)
    {
        const QString path = fixture.fakes.writeFile(QStringLiteral("videos/") + name);
        fixture.fakes.scheduler.advance(1);
        library.add(QStringList{path});
        return path;
    }
    void play(const QString& path)
    {
        fixture.fakes.scheduler.advance(1);
        controller.playSingle(path);
        fixture.settle();
    }
    QUuid idOf(const QString& path) const
    {
        for (const VideoItem& item : fixture.library->items())
            if (item.url == path)
                return item.id;
        return {};
    }
    static QStringList subtitles(const VideoListModel& rows)
    {
        QStringList shown;
        for (int row = 0; row < rows.rowCount(); ++row)
            shown << rows.data(rows.index(row), VideoListModel::SubtitleRole).toString();
        return shown;
    }
    static QStringList names(const QList<VideoItem>& items)
    {
        QStringList shown;
        for (const VideoItem& item : items)
            shown << item.name;
        return shown;
    }
    // Lets a started load finish: its player shows a first frame.
    void finishLoading()
    {
        fixture.settle();
        for (const auto& player : fixture.media.livePlayers())
            if (!player->isReadyForDisplay())
                player->becomeReady(Qt::red);
        fixture.settle();
    }
    // Adds a video file to the library `age` seconds before `opened`, which lies ahead of the clock.
    void addAged(const QString& name, double age, Date opened)
    {
        fixture.fakes.scheduler.advance(opened.addingSeconds(-age).secondsSince(fixture.fakes.scheduler.now()));
        library.add(QStringList{fixture.fakes.writeFile(QStringLiteral("videos/") + name + QStringLiteral(".mp4"))});
    }
    // Moves the clock a second at a time for `seconds`, running `each` first in every second. After every step each
    // `watched` row has been told of its subtitle once for each change of its text so far: never more often, and
    // never later than the second the text changed in.
    void watchDates(const VideoListModel& rows, const QStringList& watched, int seconds,
                    const std::function<void()>& each = {})
    {
        SubtitleTells tells(rows);
        const auto read = [&] {
            QMap<QString, QString> texts;
            for (int row = 0; row < rows.rowCount(); ++row)
                texts[rows.rows()[row].name] = rows.data(rows.index(row), VideoListModel::SubtitleRole).toString();
            return texts;
        };
        QMap<QString, QString> shown = read();
        QMap<QString, int> changes;
        QMap<QString, int> told;
        for (int second = 1; second <= seconds; ++second) {
            if (each)
                each();
            fixture.fakes.scheduler.advance(1);
            const QMap<QString, QString> now = read();
            const QMap<QString, int> toldNow = tells.take();
            for (const QString& name : watched) {
                if (now[name] != shown[name])
                    ++changes[name];
                told[name] += toldNow.value(name);
                EXPECT_EQ(told[name], changes[name])
                    << name.toStdString() << " at second " << second << ", showing " << now[name].toStdString();
            }
            shown = now;
            if (::testing::Test::HasFailure())
                return;
        }
    }
    std::unique_ptr<VideoListModel> model(VideoListModel::Kind kind)
    {
        auto made = std::make_unique<VideoListModel>(fixture.fakes.scheduler);
        made->setKind(kind);
        made->setController(&controller);
        made->setLibrary(&library);
        return made;
    }
};

} // namespace

TEST_F(Lists, EachLibraryChangeIsTheRowChangesItMakes)
{
    const QString a = add(QStringLiteral("A.mp4"));
    const QString b = add(QStringLiteral("B.mp4"));
    const QString c = add(QStringLiteral("C.mp4"));
    const auto libraryRows = model(VideoListModel::Kind::Library);
    const auto favoriteRows = model(VideoListModel::Kind::Favorites);
    const auto recentRows = model(VideoListModel::Kind::Recents);
    QAbstractItemModelTester libraryCheck(libraryRows.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester favoriteCheck(favoriteRows.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester recentCheck(recentRows.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    RowEvents libraryEvents(*libraryRows);
    RowEvents favoriteEvents(*favoriteRows);
    RowEvents recentEvents(*recentRows);
    EXPECT_EQ(names(libraryRows->rows()), (QStringList{"C", "B", "A"})) << "newest added first";

    QString d;
    const struct {
        const char* what;
        std::function<void()> change;
        QStringList library, favorites, recents;
    } steps[] = {
        {"a file added", [&] { d = add(QStringLiteral("D.mp4")); }, {"insert 0-0"}, {}, {}},
        {"a first favourite", [&] { library.toggleFavorite(b); }, {"change 2-2"}, {"reset"}, {}},
        {"a second favourite, newer", [&] { library.toggleFavorite(c); }, {"change 1-1"}, {"insert 0-0"}, {}},
        // Playing changes the current row too, told apart from the entry's own change.
        {"a first play", [&] { play(a); }, {"change 3-3", "change 3-3"}, {}, {"reset"}},
        // The current row's change comes first, then the entry's own; a row that is not there yet just comes in.
        {"another play", [&] { play(b); }, {"change 2-2", "change 3-3", "change 2-2"}, {"change 1-1", "change 1-1"},
         {"change 0-0", "insert 0-0"}},
        {"the older one played again",
         [&] { play(a); },
         {"change 2-2", "change 3-3", "change 3-3"},
         {"change 1-1"},
         {"change 0-0", "change 1-1", "move 1 to 0", "change 0-0"}},
        {"a favourite undone", [&] { library.toggleFavorite(c); }, {"change 1-1"}, {"remove 0-0"}, {}},
        {"a middle entry removed", [&] { library.remove(idOf(c)); }, {"remove 1-1"}, {}, {}},
        {"recents cleared", [&] { library.clearRecents(); }, {"change 1-1", "change 2-2"}, {"change 0-0"}, {"reset"}},
    };
    for (const auto& step : steps) {
        step.change();
        EXPECT_EQ(libraryEvents.take(), step.library) << step.what;
        EXPECT_EQ(favoriteEvents.take(), step.favorites) << step.what;
        EXPECT_EQ(recentEvents.take(), step.recents) << step.what;
        EXPECT_EQ(names(libraryRows->rows()), names(library.nonPresetItems())) << step.what;
        EXPECT_EQ(names(favoriteRows->rows()), names(library.favorites())) << step.what;
        EXPECT_EQ(names(recentRows->rows()), names(library.recents())) << step.what;
    }
    EXPECT_EQ(names(libraryRows->rows()), (QStringList{"D", "B", "A"}));
}

// Rows are matched to entries by id. A list that holds an id more than once (which the library never gives) still
// becomes its rows as they are, every change told as the views expect, and no row is looked for past the last.
TEST_F(Lists, AListHoldingAnIdMoreThanOnceStillBecomesItsRows)
{
    const QMap<QChar, QUuid> ids{{'x', QUuid::createUuid()}, {'y', QUuid::createUuid()}};
    // Each entry as "<name>:<id>".
    const auto entries = [&](const QStringList& written) {
        QList<VideoItem> list;
        for (const QString& entry : written) {
            VideoItem item;
            item.name = entry.section(':', 0, 0);
            item.id = ids[entry.section(':', 1, 1).at(0)];
            list << item;
        }
        return list;
    };
    const struct {
        const char* what;
        QStringList before, after;
    } cases[] = {
        {"a second entry under the id of the last row", {"a:x"}, {"a:x", "b:x"}},
        {"a new entry under the id of a row further down", {"b:y", "a:x"}, {"c:x", "b:y", "a:x"}},
        {"entries under one id swapped", {"a:x", "b:x"}, {"b:x", "a:x"}},
        {"fewer entries under one id", {"a:x", "b:x", "c:x"}, {"a:x"}},
        {"more entries under one id among others", {"a:x", "b:y"}, {"b:y", "c:x", "a:x", "d:x"}},
        {"one entry of each id left", {"a:x", "b:x", "c:y", "d:y"}, {"d:y", "b:x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GivenRows rows(fixture.fakes.scheduler);
        QAbstractItemModelTester check(&rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
        rows.show(entries(c.before));
        ASSERT_EQ(names(rows.rows()), names(entries(c.before)));
        rows.show(entries(c.after));
        EXPECT_EQ(names(rows.rows()), names(entries(c.after)));
        EXPECT_EQ(rows.count(), c.after.size());
    }
}

TEST_F(Lists, TheCurrentRowFollowsTheWallpaper)
{
    const QString a = add(QStringLiteral("A.mp4"));
    const QString b = add(QStringLiteral("B.mp4"));
    const auto rows = model(VideoListModel::Kind::Library);
    const auto current = [&] {
        QStringList shown;
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->data(rows->index(row), VideoListModel::IsCurrentRole).toBool())
                shown << rows->data(rows->index(row), VideoListModel::NameRole).toString() + QLatin1Char(' ')
                             + rows->data(rows->index(row), VideoListModel::SubtitleRole).toString();
        return shown;
    };
    EXPECT_EQ(current(), QStringList());
    play(b);
    EXPECT_EQ(current(), QStringList{"B Current wallpaper"});
    play(a);
    EXPECT_EQ(current(), QStringList{"A Current wallpaper"});
    controller.turnOff(true, 0);
    fixture.settle();
    EXPECT_EQ(current(), QStringList());
}

TEST_F(Lists, MissingFilesAreListedButNeverPlayed)
{
    const QString a = add(QStringLiteral("A.mp4"));
    const QString gone = add(QStringLiteral("Gone.mp4"));
    const QString c = add(QStringLiteral("C.mp4"));
    fixture.fakes.bookmarks.unreadable.insert(gone);
    library.load();
    const auto rows = model(VideoListModel::Kind::Library);
    EXPECT_EQ(names(rows->rows()), (QStringList{"C", "Gone", "A"}));
    EXPECT_EQ(rows->availableUrls(), (QStringList{c, a})) << "in row order, without the missing file";

    QString missingId;
    for (const VideoItem& item : rows->rows())
        if (!item.url)
            missingId = item.id.toString(QUuid::WithoutBraces);
    rows->play(missingId);
    fixture.settle();
    EXPECT_FALSE(controller.isActive()) << "a card without its file plays nothing";
    ASSERT_EQ(rows->menuEntries(missingId).size(), 1);
    EXPECT_EQ(rows->menuEntries(missingId)[0].toMap()[QStringLiteral("action")], QStringLiteral("remove"));
    EXPECT_TRUE(rows->menuEntries(QStringLiteral("not an id")).isEmpty());

    rows->playAll();
    fixture.settle();
    EXPECT_EQ(controller.playlist(), (QStringList{c, a}));
}

TEST_F(Lists, AddingKeepsOnlyVideosAndNeverPlays)
{
    const auto rows = model(VideoListModel::Kind::Library);
    const QString video = fixture.fakes.writeFile(QStringLiteral("videos/Beach.mp4"));
    const QString text = fixture.fakes.writeFile(QStringLiteral("videos/notes.txt"));
    EXPECT_EQ(rows->addVideos({QUrl::fromLocalFile(text)}), 0);
    EXPECT_EQ(rows->count(), 0);
    EXPECT_EQ(rows->addVideos({QUrl::fromLocalFile(video), QUrl::fromLocalFile(text)}), 1);
    EXPECT_EQ(rows->addVideos({QUrl::fromLocalFile(video)}), 1) << "already there: kept, and no second entry";
    fixture.settle();
    EXPECT_EQ(rows->count(), 1);
    EXPECT_FALSE(controller.isActive());
}

TEST_F(Lists, RelativeDatesAreSaidFromTheClockAndKeptCurrentWhileThePageIsShown)
{
    const auto rows = model(VideoListModel::Kind::Library);
    rows->setActive(true);
    SubtitleTells tells(*rows);
    using Tells = QMap<QString, int>;
    const struct {
        const char* what;
        std::function<void()> step;
        QStringList subtitles;
        std::optional<Tells> told; // only rows whose text changed, once per change
    } steps[] = {
        // The page has been open a minute when the file is dropped on it.
        {"a file added a minute after the page opened",
         [&] {
             fixture.fakes.scheduler.advance(59);
             add(QStringLiteral("A.mp4"));
         },
         {"Added now"},
         Tells{}},
        {"59 seconds on", [&] { fixture.fakes.scheduler.advance(59); }, {"Added 59 seconds ago"}, Tells{{"A", 59}}},
        {"a second file", [&] { add(QStringLiteral("B.mp4")); }, {"Added now", "Added 1 minute ago"},
         Tells{{"A", 1}}},
        {"30 seconds on", [&] { fixture.fakes.scheduler.advance(30); },
         {"Added 30 seconds ago", "Added 1 minute ago"}, Tells{{"B", 30}}},
        // Counted in minutes now, the texts change once a minute; nothing is told in between.
        {"another 30 seconds", [&] { fixture.fakes.scheduler.advance(30); },
         {"Added 1 minute ago", "Added 2 minutes ago"}, Tells{{"A", 1}, {"B", 30}}},
        {"less than a minute on", [&] { fixture.fakes.scheduler.advance(50); },
         {"Added 1 minute ago", "Added 2 minutes ago"}, Tells{}},
        {"two hours on", [&] { fixture.fakes.scheduler.advance(7200); }, {"Added 2 hours ago", "Added 2 hours ago"},
         std::nullopt},
        // While the page is away nothing is told; the texts read are still current, and coming back tells the
        // rows whose text has changed meanwhile.
        {"the page away for a day", [&] {
             rows->setActive(false);
             fixture.fakes.scheduler.advance(86400);
         },
         {"Added yesterday", "Added yesterday"}, Tells{}},
        {"the page back", [&] { rows->setActive(true); }, {"Added yesterday", "Added yesterday"},
         Tells{{"A", 1}, {"B", 1}}},
    };
    for (const auto& step : steps) {
        step.step();
        EXPECT_EQ(subtitles(*rows), step.subtitles) << step.what;
        const Tells told = tells.take();
        if (step.told) {
            EXPECT_EQ(told, *step.told) << step.what;
        }
    }
}

TEST_F(Lists, NothingWaitsToRefreshDatesWhileThePageIsAwayOrShowsNoDate)
{
    const auto rows = model(VideoListModel::Kind::Recents);
    const int before = fixture.fakes.scheduler.pendingWorkCount();
    rows->setActive(true);
    EXPECT_EQ(fixture.fakes.scheduler.pendingWorkCount(), before) << "no recents: nothing ages";
    const QString a = add(QStringLiteral("A.mp4"));
    const QString b = add(QStringLiteral("B.mp4"));
    play(a);
    const int playing = fixture.fakes.scheduler.pendingWorkCount();
    EXPECT_EQ(subtitles(*rows), QStringList{"Current wallpaper"});
    play(b);
    EXPECT_EQ(fixture.fakes.scheduler.pendingWorkCount(), playing + 1) << "a played date is shown";
    fixture.fakes.scheduler.advance(29);
    EXPECT_EQ(subtitles(*rows), (QStringList{"Current wallpaper", "Played 30 seconds ago"}));
    rows->setActive(false);
    EXPECT_EQ(fixture.fakes.scheduler.pendingWorkCount(), playing);
}

// The texts of the dates change a second at a time within a minute of the date, then at each of the date's own
// minutes, then at its hours; for twenty minutes every row is told at the moment its text changes and at no other,
// whatever the fraction of a second its date lies at.
TEST_F(Lists, EachRowIsToldOfItsDateWhenItsTextChangesAndAtNoOtherTime)
{
    const Date opened = fixture.fakes.scheduler.now().addingSeconds(4000);
    addAged(QStringLiteral("Hour"), 3600 - 100.25, opened);
    addAged(QStringLiteral("Minutes"), 150.5, opened);
    addAged(QStringLiteral("Minute"), 75, opened);
    addAged(QStringLiteral("Seconds"), 20.75, opened);
    addAged(QStringLiteral("New"), 0, opened);
    const auto rows = model(VideoListModel::Kind::Library);
    rows->setActive(true);
    watchDates(*rows, {"Hour", "Minutes", "Minute", "Seconds", "New"}, 20 * 60);
    EXPECT_EQ(subtitles(*rows), (QStringList{"Added 20 minutes ago", "Added 20 minutes ago", "Added 21 minutes ago",
                                             "Added 22 minutes ago", "Added 1 hour ago"}));
}

// A playlist that moves on every minute changes the current row and records a play in the library each time;
// the other rows' dates are still told as their texts change.
TEST_F(Lists, APlaylistMovingOnEveryMinuteLeavesTheOtherRowsDatesCurrent)
{
    const QString a = add(QStringLiteral("A.mp4"));
    fixture.fakes.scheduler.advance(20);
    const QString b = add(QStringLiteral("B.mp4"));
    const QString c = add(QStringLiteral("C.mp4"));
    int moves = 0;
    const auto rows = model(VideoListModel::Kind::Library);
    rows->setActive(true);
    QObject::connect(&controller, &WallpaperController::currentVideoURLChanged, rows.get(), [&] { ++moves; });
    controller.setPlaylistIntervalMinutes(1);
    controller.playPlaylist({b, c});
    finishLoading();

    watchDates(*rows, {"A"}, 5 * 60, [&] { finishLoading(); });
    EXPECT_GE(moves, 5) << "the playlist moved on every minute";
    EXPECT_EQ(subtitles(*rows)[2], QStringLiteral("Added 5 minutes ago"));
}
