// The Library, Recents and Favorites pages by what a person sees and does: cards and rows with their stills, the
// missing-file placeholder, the current video's border, "Play All" shown only for two or more files that are
// there, files dropped on the Library page through real drag-and-drop, and the context menus' items.
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XDragSource.h"
#include "tests/support/XInput.h"
#include "tests/ui/pages/PagesFixture.h"
#include "tests/ui/pages/PagesGeometry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;
using namespace dp::test::pages;

namespace {

const QColor blue(40, 120, 200);
const QColor green(40, 160, 60);
const QColor orange(220, 130, 30);

constexpr int stillHeight = 142; // 9/16 of the column, rounded

struct VideoPages : ::testing::Test {
    PagesFixture f;

    bool show(SidebarSection section)
    {
        const bool shown = f.show(section);
        return shown && f.scene.waitUntilStill();
    }
    // The first row of the first grid row's stills: the first row below the header that is not page background.
    int stillTop()
    {
        return firstRowOffBackground(f.scene.grab(), cardMiddle(0), 90);
    }
    // The brightest pixel at the left edge of a card's still, halfway down: its border.
    int borderLightness(const QImage& shown, int column, int top)
    {
        int brightest = 0;
        const int x = int(cardLeft(column));
        for (int dx = -1; dx <= 2; ++dx)
            brightest = std::max(brightest, shown.pixelColor(x + dx, top + stillHeight / 2).lightness());
        return brightest;
    }
    // The leftmost column of the header's buttons, on the row halfway down the title (right of the title).
    int leftmostHeaderButton()
    {
        const QImage shown = f.scene.grab();
        const int y = 44 + 19;
        for (int x = PagesFixture::sidebarWidth + 300; x < PagesFixture::sidebarWidth + 820; ++x)
            if (!isCloseTo(shown.pixelColor(x, y), f.background(y), 3))
                return x;
        return -1;
    }
    // The height of the pop-up menu whose top-left corner is at `at`: the run of its panel's colour down from
    // there (past its dividing lines) to its bottom outline.
    int menuHeight(QPoint at)
    {
        // Opaque enough to look the same over anything: 0.98 of (41, 41, 46).
        const QColor panel(41, 41, 46);
        int height = 0;
        f.scene.waitFor([&](const QImage& shown) {
            const auto isPanel = [&](int dy) { return isCloseTo(shown.pixelColor(at.x() + 10, at.y() + dy), panel, 6); };
            height = 10;
            while (isPanel(height) || isPanel(height + 1) || isPanel(height + 2))
                ++height;
            return height > 20;
        });
        return height > 20 ? height : 0;
    }
    // Clicks the menu's item `index` (0-based, `separatorsAbove` lines above it) of a menu opened at `at`.
    void chooseMenuItem(QPoint at, int index, int separatorsAbove = 0)
    {
        f.scene.click(at + QPoint(40, 5 + 24 * index + 9 * separatorsAbove + 12));
    }
};

} // namespace

TEST_F(VideoPages, ALibraryOfOneFileThereAndOneGoneShowsTwoCardsAndNoPlayAll)
{
    const QString beach = f.clip("Beach.mp4", blue);
    const QString gone = f.clip("Gone.mp4", orange);
    f.addToLibrary({beach, gone});
    f.loseFile(gone);
    ASSERT_TRUE(show(SidebarSection::library)) << f.scene.errors().toStdString();
    const int top = stillTop();
    ASSERT_GT(top, 90);

    // Newest first: the missing file's placeholder (white 0.04, no still), then the still of the one that is there.
    EXPECT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(1), top + 20), blue, 8));
    const QImage shown = f.scene.grab();
    const QColor placeholder = whiteOver(0.04, f.background(top + 20));
    EXPECT_TRUE(isCloseTo(shown.pixelColor(cardMiddle(0) - 80, top + 20), placeholder, 3));
    EXPECT_TRUE(isCloseTo(shown.pixelColor(cardMiddle(2), top + 20), f.background(top + 20), 2)) << "two cards";
    const int withOne = leftmostHeaderButton();

    // A second file that is there brings "Play All" left of "Add Videos".
    const QString forest = f.clip("Forest.mp4", green);
    f.addToLibrary({forest});
    ASSERT_TRUE(f.scene.waitFor([&](const QImage&) { return leftmostHeaderButton() < withOne - 60; }))
        << withOne << " " << leftmostHeaderButton();

    // A click on the missing file's card plays nothing; one on a file that is there plays it.
    f.scene.click(QPoint(cardMiddle(1), top + 40));
    f.scene.click(QPoint(cardMiddle(0), top + 40));
    ASSERT_TRUE(waitUntil([&] { return f.controller().isLoading(); }));
    f.finishLoading();
    EXPECT_EQ(f.controller().currentVideoURL(), forest);
    ASSERT_EQ(f.library().recents().size(), 1) << "the missing file was never played";
    EXPECT_EQ(f.library().recents().first().url, forest);
}

TEST_F(VideoPages, ClickingACardPlaysItAndTheCurrentBorderFollowsTheWallpaper)
{
    const QString beach = f.clip("Beach.mp4", blue);
    const QString forest = f.clip("Forest.mp4", green);
    f.addToLibrary({beach, forest});
    ASSERT_TRUE(show(SidebarSection::library));
    const int top = stillTop();
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(1), top + 20), blue, 8));
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(0), top + 20), green, 8));
    EXPECT_LT(borderLightness(f.scene.grab(), 0, top), 180);

    f.scene.click(QPoint(cardMiddle(1), top + 40));
    ASSERT_TRUE(waitUntil([&] { return f.controller().isLoading(); })) << "the click starts the load";
    f.finishLoading();
    EXPECT_EQ(f.controller().currentVideoURL(), beach);
    f.scene.moveMouse(QPoint(100, 650)); // away, so that no card is lifted
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return borderLightness(shown, 1, top) > 200 && borderLightness(shown, 0, top) < 180;
    })) << "the bright border on the playing card";

    // Another video starts without a click on the cards: the border moves with it.
    f.play(forest);
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return borderLightness(shown, 0, top) > 200 && borderLightness(shown, 1, top) < 180;
    }));
}

TEST_F(VideoPages, FilesDroppedOnTheLibraryJoinItWithoutPlaying)
{
    ASSERT_TRUE(show(SidebarSection::library));
    const QString beach = f.clip("Beach.mp4", blue);
    const QString forest = f.clip("Forest.mp4", green);
    const QString notes = f.textFile("notes.txt");
    const auto uris = [](const QStringList& paths) {
        QStringList list;
        for (const QString& path : paths)
            list << QUrl::fromLocalFile(path).toString();
        return list;
    };
    const QPoint onPage = f.scene.view().mapToGlobal(PagesFixture::page(400, 300));
    const QPoint outlineEdge(PagesFixture::sidebarWidth + 12, 350);
    const auto outlined = [&](const QImage& shown) {
        // Dashed 6 on, 6 off, 2 wide: a bright pixel somewhere along 12 rows of the left side.
        for (int dy = 0; dy < 12; ++dy)
            if (shown.pixelColor(outlineEdge + QPoint(1, dy)).lightness() > 100)
                return true;
        return false;
    };

    const struct {
        const char* what;
        QStringList files;
        bool handled;
        int entries;
    } drops[] = {
        {"only a text file", {notes}, false, 0},
        {"two videos and a text file", {beach, notes, forest}, true, 2},
        {"a video already there", {beach}, true, 2},
    };
    for (const auto& d : drops) {
        SCOPED_TRACE(d.what);
        XDragSource drag(f.scene.display(), uris(d.files));
        ASSERT_TRUE(drag.enter(f.scene.view().winId(), onPage));
        EXPECT_TRUE(f.scene.waitFor(outlined)) << "the outline shows while the drag is over the page";
        EXPECT_EQ(drag.drop(), d.handled);
        EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) { return !outlined(shown); }));
        f.settle();
        EXPECT_EQ(f.library().nonPresetItems().size(), d.entries);
        EXPECT_FALSE(f.controller().isActive()) << "adding never plays";
    }
    const int top = stillTop();
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        const QColor first = shown.pixelColor(cardMiddle(0), top + 20);
        const QColor second = shown.pixelColor(cardMiddle(1), top + 20);
        return (isCloseTo(first, blue, 8) && isCloseTo(second, green, 8)) ||
               (isCloseTo(first, green, 8) && isCloseTo(second, blue, 8));
    })) << "the two cards show";

    // A drag that leaves takes the outline with it and adds nothing.
    XDragSource drag(f.scene.display(), uris({f.clip("Sea.mp4", blue)}));
    ASSERT_TRUE(drag.enter(f.scene.view().winId(), onPage));
    ASSERT_TRUE(f.scene.waitFor(outlined));
    drag.leave();
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) { return !outlined(shown); }));
    EXPECT_EQ(f.library().nonPresetItems().size(), 2);
}

TEST_F(VideoPages, TheContextMenuOffersWhatEachKindOfEntryAllows)
{
    const QString beach = f.clip("Beach.mp4", blue);
    const QString gone = f.clip("Gone.mp4", orange);
    f.addToLibrary({gone, beach});
    f.loseFile(gone);
    ASSERT_TRUE(show(SidebarSection::library));
    const int top = stillTop();
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(0), top + 20), blue, 8));

    // A file that is there: four items and a line (5 + 4 × 24 + 9 + 5).
    const QPoint atBeach(cardMiddle(0), top + 30);
    f.scene.click(atBeach, 3);
    EXPECT_NEAR(menuHeight(atBeach), 5 + 4 * 24 + 9 + 5, 1);
    // "Show in File Manager" hands the file to the file manager.
    chooseMenuItem(atBeach, 2);
    EXPECT_TRUE(waitUntil([&] { return f.services.files.shown == QStringList{beach}; }));

    // A file that is gone: removal only.
    const QPoint atGone(cardMiddle(1), top + 30);
    ASSERT_TRUE(f.scene.waitUntilStill());
    f.scene.click(atGone, 3);
    EXPECT_NEAR(menuHeight(atGone), 5 + 24 + 5, 1);
    chooseMenuItem(atGone, 0);
    EXPECT_TRUE(waitUntil([&] { return f.library().nonPresetItems().size() == 1; })) << "Remove from Library";
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return isCloseTo(shown.pixelColor(cardMiddle(1), top + 20), f.background(top + 20), 2);
    })) << "its card goes";

    // From the keyboard: the Menu key opens the menu of the card under the pointer.
    f.scene.moveMouse(atBeach);
    ASSERT_TRUE(f.scene.waitUntilStill());
    const QImage before = f.scene.grab();
    f.scene.typeKeys(QStringLiteral("Menu"));
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) { return shown != before; }));
    f.scene.typeKeys(QStringLiteral("Escape"));
}

TEST_F(VideoPages, APresetOffersRemoveFromListAndNeverTheFileManager)
{
    const QString preset = f.presetVideo();
    ASSERT_FALSE(preset.isEmpty());
    f.library().toggleFavorite(preset);
    ASSERT_TRUE(show(SidebarSection::favorites));
    const int top = stillTop();
    ASSERT_GT(top, 90);
    ASSERT_TRUE(f.scene.waitUntilStill());
    const QPoint at(cardMiddle(0), top + 30);
    f.scene.click(at, 3);
    EXPECT_NEAR(menuHeight(at), 5 + 3 * 24 + 9 + 5, 1);
    typeKeys(f.scene.display(), QStringLiteral("Escape"));
}

TEST_F(VideoPages, RemovingTheLastFavouriteFromItsMenuBringsThePlaceholder)
{
    const QString beach = f.clip("Beach.mp4", blue);
    f.addToLibrary({beach});
    f.library().toggleFavorite(beach);
    ASSERT_TRUE(show(SidebarSection::favorites));
    const int top = stillTop();
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(0), top + 20), blue, 8));
    // The heart badge in the still's top-right corner: a dark circle 7 in from the corner.
    EXPECT_LT(f.scene.pixel(QPoint(int(cardLeft(0) + columnWidth) - 7 - 4, top + 7 + 11)).blue(), blue.blue() - 60);

    const QPoint at(cardMiddle(0), top + 30);
    f.scene.click(at, 3);
    ASSERT_NEAR(menuHeight(at), 5 + 4 * 24 + 9 + 5, 1);
    chooseMenuItem(at, 1); // "Remove from Favorites"
    EXPECT_TRUE(waitUntil([&] { return f.library().favorites().isEmpty(); }));
    // The grid gives way to the heart placeholder: nothing where the card was, the placeholder's symbol lower down.
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return isCloseTo(shown.pixelColor(cardMiddle(0), top + 20), f.background(top + 20), 2);
    }));
    EXPECT_EQ(f.library().nonPresetItems().size(), 1) << "still in the library";
}

TEST_F(VideoPages, RecentsListTheLatestPlayFirstAndClearEmptiesThem)
{
    const QString beach = f.clip("Beach.mp4", blue);
    const QString forest = f.clip("Forest.mp4", green);
    f.addToLibrary({beach, forest});
    f.play(beach);
    f.services.fixture.fakes.scheduler.advance(60);
    f.play(forest);
    f.controller().pause(); // the current row's equalizer rests
    f.settle();
    ASSERT_TRUE(show(SidebarSection::recents));

    // Rows 56.5 high, 4 apart; each still 72 wide from 10 in.
    const int stillX = PagesFixture::page(30 + 10 + 36, 0).x();
    const int first = firstRowOffBackground(f.scene.grab(), stillX, 90);
    ASSERT_GT(first, 90);
    EXPECT_TRUE(f.scene.waitForColour(QPoint(stillX, first + 20), green, 10)) << "the latest first";
    EXPECT_TRUE(f.scene.waitForColour(QPoint(stillX, first + 20 + 56 + 4), blue, 10));
    EXPECT_TRUE(isCloseTo(f.scene.pixel(QPoint(stillX, first + 20 + 2 * 60)), f.background(first + 140), 3))
        << "two rows";

    // "Clear", the one button in the header.
    const int clearX = leftmostHeaderButton();
    ASSERT_GT(clearX, 0);
    f.scene.click(QPoint(clearX + 20, 44 + 19));
    EXPECT_TRUE(waitUntil([&] { return f.library().recents().isEmpty(); }));
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return isCloseTo(shown.pixelColor(stillX, first + 20), f.background(first + 20), 2);
    }));
    EXPECT_EQ(leftmostHeaderButton(), -1) << "no Clear without recents";
}

// A stored library holding three entries under one id (as a hand-edited settings file may): each is a card of its
// own, and what the user does to a card happens to that entry alone.
TEST_F(VideoPages, EntriesStoredUnderOneIdAreEachACardOfTheirOwn)
{
    const QString a = f.clip("A.mp4", blue);
    const QString b = f.clip("B.mp4", green);
    const QString c = f.clip("C.mov", orange);
    f.addToLibrary({a, b, c});
    // The stored list with the first entry's id on all three, a and b favourites and c not.
    MemoryUserDefaults& defaults = f.services.fixture.fakes.defaults;
    const QString key(VideoLibraryManager::storageKey);
    QJsonArray entries = QJsonDocument::fromJson(defaults.dataValue(key).value_or(QByteArray())).array();
    ASSERT_EQ(entries.size(), 3);
    for (int i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i].toObject();
        entry[QStringLiteral("id")] = entries[0].toObject()[QStringLiteral("id")];
        entry[QStringLiteral("isFavorite")] = i < 2;
        entries[i] = entry;
    }
    defaults.setData(key, QJsonDocument(entries).toJson(QJsonDocument::Compact));
    f.library().load();
    ASSERT_EQ(f.library().items().size(), 3);

    // Favorites: b and a, newest first, and no third card.
    ASSERT_TRUE(show(SidebarSection::favorites));
    int top = stillTop();
    ASSERT_GT(top, 90);
    EXPECT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(0), top + 20), green, 8));
    EXPECT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(1), top + 20), blue, 8));
    EXPECT_TRUE(isCloseTo(f.scene.pixel(QPoint(cardMiddle(2), top + 20)), f.background(top + 20), 2))
        << "c is no favourite";

    // Library: c, b, a. A click on b's card plays b.
    f.services.router().setSection(SidebarSection::library);
    ASSERT_TRUE(f.scene.waitUntilStill());
    top = stillTop();
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(0), top + 20), orange, 8));
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(1), top + 20), green, 8));
    ASSERT_TRUE(f.scene.waitForColour(QPoint(cardMiddle(2), top + 20), blue, 8));
    f.scene.click(QPoint(cardMiddle(1), top + 40));
    ASSERT_TRUE(waitUntil([&] { return f.controller().isLoading(); })) << "the click starts the load";
    f.finishLoading();
    EXPECT_EQ(f.controller().currentVideoURL(), b);

    // "Remove from Library" in c's menu removes c alone.
    f.controller().pause(); // so that the page comes to rest
    f.settle();
    f.scene.moveMouse(QPoint(100, 650));
    ASSERT_TRUE(f.scene.waitUntilStill());
    const QPoint atC(cardMiddle(0), top + 30);
    f.scene.click(atC, 3);
    ASSERT_NEAR(menuHeight(atC), 5 + 4 * 24 + 9 + 5, 1);
    chooseMenuItem(atC, 3, 1);
    EXPECT_TRUE(waitUntil([&] { return f.library().items().size() == 2; }));
    QStringList left;
    for (const VideoItem& item : f.library().nonPresetItems())
        left << item.url.value_or(QString());
    EXPECT_EQ(left, (QStringList{b, a}));
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return isCloseTo(shown.pixelColor(cardMiddle(0), top + 20), green, 8)
               && isCloseTo(shown.pixelColor(cardMiddle(1), top + 20), blue, 8)
               && isCloseTo(shown.pixelColor(cardMiddle(2), top + 20), f.background(top + 20), 2);
    })) << "c's card goes, b's and a's stay";
    f.keep(QStringLiteral("repeated-ids-library"));
}

// Opening the pages fills their controls from stored values, some of which no control can show as they are (a
// volume above the slider's end, a speed no menu item has, an interval beyond its slider): nothing is written back.
TEST_F(VideoPages, OpeningEveryPageWritesNoSetting)
{
    const QString beach = f.clip("Beach.mp4", blue);
    const QString forest = f.clip("Forest.mp4", green);
    const QString gone = f.clip("Gone.mp4", orange);
    f.addToLibrary({beach, forest, gone});
    f.loseFile(gone);
    f.library().toggleFavorite(beach);
    f.controller().setIsMuted(false);
    f.controller().setVolume(1.7);
    f.controller().setPlaybackSpeedRaw(3.0);
    f.controller().setPlaylistIntervalMinutes(1e6);
    f.controller().setFpsLimit(7.5);
    f.controller().playPlaylist({beach, forest});
    f.settle();
    for (const auto& player : f.services.fixture.media.livePlayers())
        if (!player->isReadyForDisplay())
            player->becomeReady(Qt::red);
    f.settle();
    f.controller().pause(); // so that the page comes to rest
    f.settle();
    ASSERT_TRUE(f.controller().isActive());

    const MemoryUserDefaults& defaults = f.services.fixture.fakes.defaults;
    const QJsonObject before = defaults.values();
    const int writes = defaults.writeCount();
    ASSERT_TRUE(f.show(SidebarSection::nowPlaying));
    for (SidebarSection section : {SidebarSection::nowPlaying, SidebarSection::library, SidebarSection::recents,
                                   SidebarSection::favorites, SidebarSection::nowPlaying}) {
        f.services.router().setSection(section);
        EXPECT_TRUE(f.scene.waitUntilStill());
        f.scene.moveMouse(QPoint(cardMiddle(0), 200)); // over a card, a row or a card of Now Playing
        EXPECT_TRUE(f.scene.waitUntilStill());
        f.scene.moveMouse(QPoint(100, 650));
        f.settle();
        EXPECT_EQ(defaults.writeCount(), writes) << int(section);
    }
    EXPECT_EQ(defaults.values(), before);
}
