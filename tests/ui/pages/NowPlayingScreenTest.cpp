// The Now Playing page by what a person sees and does: its hero card in each state, the header's buttons, the
// error banner after a drop of something that is no video, the hero's border while files are dragged over the
// page, the transport card and its scrubber, the speed menu and the mood chips.
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XDragSource.h"
#include "tests/support/XInput.h"
#include "tests/ui/pages/PagesFixture.h"
#include "tests/ui/pages/PagesGeometry.h"
#include "ui/controls/OpenPanel.h"

#include <QQuickItem>
#include <QUrl>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;
using namespace dp::test::pages;

namespace {

constexpr int left = pages::contentLeft;
constexpr int right = pages::contentRight;
constexpr int middle = pages::contentMiddle;

const QColor blue(40, 120, 200);
const QColor green(40, 160, 60);

struct NowPlaying : ::testing::Test {
    PagesFixture f;

    // The brightest pixel of the hero's top edge over a run of 12 points (a dash and a gap) at `x`.
    int edgeLightness(const QImage& shown, int x, int top)
    {
        int brightest = 0;
        for (int i = 0; i < 12; ++i)
            brightest = std::max(brightest, shown.pixelColor(x + i, top).lightness());
        return brightest;
    }

    void SetUp() override { ASSERT_TRUE(f.show(SidebarSection::nowPlaying)) << f.scene.errors().toStdString(); }

    // The hero card's top edge: the first row below the header that is not page background.
    int heroTop()
    {
        const QImage shown = f.scene.grab();
        return firstRowOffBackground(shown, middle, 100);
    }
    // Whether the row at `y` across the column shows the card surface of the cards below the hero.
    bool cardBelowHero(int heroTop)
    {
        const QImage shown = f.scene.grab();
        return firstRowOffBackground(shown, middle, heroTop + 262) != -1;
    }
};

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return isCloseTo(a, b, tolerance);
}

} // namespace

TEST_F(NowPlaying, WithoutAVideoTheHeroIsADashedDropZoneThatOpensTheChooser)
{
    ASSERT_TRUE(f.scene.waitUntilStill());
    const int top = heroTop();
    ASSERT_GT(top, 100);
    const QImage shown = f.scene.grab();
    // The top edge is dashed 5 on, 5 off: along it the outline (white 0.08) and the gap alternate.
    int changes = 0;
    bool wasLine = false;
    for (int x = left + 40; x < left + 140; ++x) {
        const bool line = shown.pixelColor(x, top).red() > f.background(top).red() + 12;
        changes += line != wasLine;
        wasLine = line;
    }
    EXPECT_GE(changes, 16) << "about ten dashes over 100 points";
    // Nothing but the page below the hero, and no favourite or turn-off button left of the open button.
    EXPECT_FALSE(cardBelowHero(top));
    for (int x = right - 300; x < right - 120; x += 4)
        EXPECT_TRUE(isCloseTo(shown.pixelColor(x, 56), f.background(56), 2)) << "only the open button, at " << x;

    // A click on the zone opens the chooser, which doesn't block.
    f.scene.click(QPoint(middle, top + 200));
    ASSERT_TRUE(waitUntil([&] { return f.delegate.openPanel() && f.delegate.openPanel()->isOpen(); }));
    f.delegate.openPanel()->close();
}

TEST_F(NowPlaying, TheHeroShowsThePlayingClipsStillWithItsNameOverADarkeningGradient)
{
    const QString beach = f.clip("Beach.mp4", blue);
    f.play(beach);
    const int top = heroTop();
    ASSERT_GT(top, 100);
    EXPECT_TRUE(f.scene.waitForColour(QPoint(middle, top + 40), blue, 6)) << "the still, clear in the upper part";
    const QImage shown = f.scene.grab();
    const QColor low = shown.pixelColor(middle, top + 250);
    EXPECT_LT(low.blue(), blue.blue() / 3) << "darkened towards the bottom";
    // The name, white, in the lower left; the playing indicator in the lower right.
    int whiteInName = 0;
    for (int y = top + 200; y < top + 230; ++y)
        for (int x = left + 18; x < left + 80; ++x)
            whiteInName += shown.pixelColor(x, y).lightness() > 200;
    EXPECT_GT(whiteInName, 20);
    // The cards follow while a wallpaper is active.
    EXPECT_TRUE(cardBelowHero(top));

    // A click on a hero with a video does nothing.
    f.scene.click(QPoint(middle, top + 100));
    f.scene.framesDrawnWithin(100);
    EXPECT_FALSE(f.delegate.openPanel() && f.delegate.openPanel()->isOpen());
}

TEST_F(NowPlaying, WhileTheFirstVideoLoadsTheHeroSpins)
{
    f.controller().playSingle(f.clip("Beach.mp4", blue)); // the load is under way, nothing shown yet
    EXPECT_GT(f.scene.framesDrawnWithin(300), 3) << "the spinner turns";
    f.settle();
    f.controller().turnOff(true, 0);
    f.settle();
    EXPECT_TRUE(f.scene.waitUntilStill()) << "and nothing moves on an empty page";
}

TEST_F(NowPlaying, ADroppedTextFileShowsTheBannerUntilDismissed)
{
    ASSERT_TRUE(f.scene.waitUntilStill());
    const int top = heroTop();
    const QString notes = f.textFile("notes.txt");
    XDragSource drag(f.scene.display(), {QUrl::fromLocalFile(notes).toString()});
    ASSERT_TRUE(drag.isConnected());

    // Over any part of the page, the hero's border brightens and thickens.
    const QPoint overHeader = f.scene.view().mapToGlobal(QPoint(left + 200, 60));
    ASSERT_TRUE(drag.enter(f.scene.view().winId(), overHeader));
    EXPECT_TRUE(drag.accepted());
    const int bright = whiteOver(0.6, whiteOver(0.03, f.background(top))).lightness();
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return std::abs(edgeLightness(shown, middle, top) - bright) < 12 && std::abs(edgeLightness(shown, middle, top + 1) - bright) < 12;
    })) << "2 points wide, white 0.6";

    EXPECT_TRUE(drag.drop()) << "the drop is always taken";
    EXPECT_EQ(f.controller().lastError(),
              QStringLiteral("That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V."));
    // The banner takes the hero's place between the header and the hero, which moves down.
    const auto yellowTinted = [&](const QImage& shown) {
        const QColor at = shown.pixelColor(left + 6, top + 10);
        return at.red() > at.blue() + 5;
    };
    ASSERT_TRUE(f.scene.waitFor(yellowTinted)) << "a yellow tint";
    EXPECT_TRUE(f.scene.waitUntilStill());

    // Its close button dismisses it.
    f.scene.click(QPoint(right - 14 - 11, top + 20));
    EXPECT_TRUE(waitUntil([&] { return f.controller().lastError().isEmpty(); }));
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) { return !yellowTinted(shown); }));
    EXPECT_EQ(heroTop(), top);
}

TEST_F(NowPlaying, ADragThatLeavesRestoresTheBorder)
{
    ASSERT_TRUE(f.scene.waitUntilStill());
    const int top = heroTop();
    XDragSource drag(f.scene.display(), {QUrl::fromLocalFile(f.clip("Beach.mp4", blue)).toString()});
    ASSERT_TRUE(drag.enter(f.scene.view().winId(), f.scene.view().mapToGlobal(QPoint(middle, top + 300))));
    ASSERT_TRUE(f.scene.waitFor([&](const QImage& shown) { return edgeLightness(shown, middle, top + 1) > 80; }));
    drag.leave();
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) { return edgeLightness(shown, middle, top + 1) < 30; }));
    EXPECT_TRUE(f.scene.waitUntilStill());
    EXPECT_FALSE(f.controller().isActive()) << "nothing was dropped";
}

TEST_F(NowPlaying, DroppedVideosPlayAsTheyCome)
{
    const QString beach = f.clip("Beach.mp4", blue);
    const QString forest = f.clip("Forest.mp4", green);
    XDragSource drag(f.scene.display(), {QUrl::fromLocalFile(beach).toString(), QUrl::fromLocalFile(forest).toString()});
    ASSERT_TRUE(drag.enter(f.scene.view().winId(), f.scene.view().mapToGlobal(QPoint(middle, 300))));
    ASSERT_TRUE(drag.drop());
    f.settle();
    EXPECT_TRUE(f.controller().isPlaylistMode());
    EXPECT_EQ(f.controller().playlist(), (QStringList{beach, forest}));
}

namespace {

// How many rows of a playlist the page has made below `item`, on screen or not.
int playlistRowsMade(const QQuickItem* item)
{
    int rows = QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("PlaylistRow"));
    for (const QQuickItem* child : item->childItems())
        rows += playlistRowsMade(child);
    return rows;
}

// How many rows show their number between window rows `top` and `bottom`: runs of rows where the numbers' column
// (10 to 32 in from the playlist card's content) is lit well above the card beside it.
int rowNumbersShown(const QImage& shown, int top, int bottom)
{
    const int content = left + 14;
    int numbers = 0;
    bool inNumber = false;
    for (int y = top; y < bottom; ++y) {
        const int surface = shown.pixelColor(content + 4, y).lightness();
        bool lit = false;
        for (int x = content + 10; x < content + 32 && !lit; ++x)
            lit = shown.pixelColor(x, y).lightness() > surface + 30;
        numbers += lit && !inNumber;
        inNumber = lit;
    }
    return numbers;
}

} // namespace

// A playlist is a list of paths: however long it is, the page makes rows for about a screenful of it, there and
// after the page has been scrolled down into the list, where rows show all the way down the window (a number at
// least every 40 rows of it).
TEST_F(NowPlaying, ALongPlaylistMakesRowsOnlyForWhatIsOnScreen)
{
    f.controller().setShufflePlaylist(false);
    f.controller().playPlaylist(QStringList(2000, f.clip("Beach.mp4", blue)));
    f.finishLoading();
    ASSERT_TRUE(f.scene.waitForColour(QPoint(middle, heroTop() + 40), blue, 6)) << "the page is drawn";
    // A row is at least 26 high (its one line of 12-point text, padded 7 above and below).
    const int screenfulOfRows = f.windowHeight() / 26;
    EXPECT_LE(playlistRowsMade(f.scene.root()), 2 * screenfulOfRows);

    // Paused, the wallpaper's indicators rest, so that the page comes to rest once scrolled.
    f.controller().pause();
    f.scene.scroll(QPoint(middle, 400), 400);
    ASSERT_TRUE(f.scene.waitUntilStill(400, 60000));
    EXPECT_LE(playlistRowsMade(f.scene.root()), 2 * screenfulOfRows);
    f.keep(QStringLiteral("nowplaying-long-playlist"));
    EXPECT_GE(rowNumbersShown(f.scene.grab(), 0, f.windowHeight()), f.windowHeight() / 40);
}

// Scrolled to its end, the page shows the playlist's last row above the card's padding of 14 and the page's of 30;
// a click there plays the last item, and its row is lit as the current one.
TEST_F(NowPlaying, TheLastRowOfAPlaylistLongerThanTheScreenPlaysTheLastItem)
{
    f.controller().setShufflePlaylist(false);
    f.controller().playPlaylist(QStringList(40, f.clip("Beach.mp4", blue)));
    f.finishLoading();
    ASSERT_TRUE(f.scene.waitForColour(QPoint(middle, heroTop() + 40), blue, 6)) << "the page is drawn";
    f.controller().pause();
    const QPoint lastRow(middle, f.windowHeight() - 30 - 14 - 10);
    // The wheel turned until the page no longer moves.
    QImage before;
    for (int turn = 0; turn < 20; ++turn) {
        f.scene.scroll(lastRow, 200);
        ASSERT_TRUE(f.scene.waitUntilStill(400, 60000));
        const QImage shown = f.scene.grab();
        if (shown == before)
            break;
        before = shown;
    }
    f.keep(QStringLiteral("nowplaying-playlist-end"));
    EXPECT_GE(rowNumbersShown(f.scene.grab(), 0, lastRow.y() + 10), (lastRow.y() + 10) / 40);
    f.scene.click(lastRow);
    EXPECT_TRUE(waitUntil([&] { return f.controller().currentPlaylistIndex() == 39; }))
        << f.controller().currentPlaylistIndex();
    // Lit (white 0.1) where the row above is the bare card.
    EXPECT_TRUE(f.scene.waitFor([&](const QImage& shown) {
        return shown.pixelColor(left + 16, lastRow.y()).lightness() >
               shown.pixelColor(left + 16, lastRow.y() - 36).lightness() + 12;
    }));
}

namespace {

// The transport card of a playing 20-second clip: its top edge and the scrubber's row.
struct Transport : NowPlaying {
    int cardTop = 0;
    int scrubberY = 0;

    void SetUp() override
    {
        NowPlaying::SetUp();
        f.play(f.clip("Beach.mp4", blue));
        ASSERT_TRUE(f.scene.waitForColour(QPoint(middle, heroTop() + 40), blue, 6)) << "the page is drawn";
        const int top = heroTop();
        const QImage shown = f.scene.grab();
        cardTop = firstRowOffBackground(shown, middle, top + 262);
        ASSERT_GT(cardTop, top);
        scrubberY = cardTop + 16 + 7;
    }
    int playerSeeks()
    {
        int seeks = 0;
        for (const auto& player : f.services.fixture.media.livePlayers())
            seeks += int(player->seeks.size());
        return seeks;
    }
};

} // namespace

TEST_F(Transport, DraggingTheScrubberMovesOnlyItsFillAndLettingGoSeeks)
{
    const int x0 = left + 16;
    const int width = right - left - 32;
    const QColor track = whiteOver(0.1, whiteOver(0.035, f.background(scrubberY)));
    ASSERT_TRUE(near(f.scene.pixel(QPoint(x0 + width / 2, scrubberY)), track, 8)) << "at 0:00 the fill is 4 wide";
    EXPECT_TRUE(near(f.scene.pixel(QPoint(x0 + 1, scrubberY)), QColor(255, 255, 255), 30));

    const QPoint from = f.scene.view().mapToGlobal(QPoint(x0 + width / 4, scrubberY));
    const QPoint to = f.scene.view().mapToGlobal(QPoint(x0 + width * 3 / 4, scrubberY));
    moveMouse(f.scene.display(), from);
    pressButton(f.scene.display());
    moveMouse(f.scene.display(), to);
    EXPECT_TRUE(f.scene.waitForColour(QPoint(x0 + width * 3 / 5, scrubberY), QColor(255, 255, 255), 30))
        << "the fill follows the pointer";
    f.settle();
    EXPECT_EQ(playerSeeks(), 0) << "the players are not moved while dragging";
    EXPECT_EQ(f.controller().currentTime(), 0);

    releaseButton(f.scene.display());
    ASSERT_TRUE(waitUntil([&] { return playerSeeks() > 0; }));
    EXPECT_NEAR(f.controller().currentTime(), 15, 0.2) << "three quarters of 20 s";
    // The fill now follows the position, still three quarters along.
    EXPECT_TRUE(f.scene.waitForColour(QPoint(x0 + width * 3 / 5, scrubberY), QColor(255, 255, 255), 30));
}

TEST_F(Transport, AClickPastTheEndSeeksToTheEnd)
{
    const int x0 = left + 16;
    const int width = right - left - 32;
    f.scene.click(QPoint(x0 + width - 1, scrubberY));
    ASSERT_TRUE(waitUntil([&] { return playerSeeks() > 0; }));
    EXPECT_NEAR(f.controller().currentTime(), 20, 0.1);
}

TEST_F(Transport, WithoutADurationOnlyTheControlsShow)
{
    f.controller().turnOff(true, 0);
    f.settle();
    const QString endless = f.clip("Endless.mp4", green);
    f.services.fixture.media.assetSetup[endless] = [](media::FakeAsset& asset) {
        asset.playableAndDuration = media::PlayableAndDuration{true, media::MediaTime::indefiniteTime()};
    };
    f.play(endless);
    ASSERT_TRUE(f.controller().isActive());
    ASSERT_EQ(f.controller().currentDuration(), 0);
    ASSERT_TRUE(f.scene.waitForColour(QPoint(middle, heroTop() + 40), green, 6));
    const QImage shown = f.scene.grab();
    const int top = firstRowOffBackground(shown, middle, heroTop() + 262);
    // No track: the card's surface at the scrubber's row, and the play button (a white circle) at the top.
    EXPECT_TRUE(near(shown.pixelColor(middle, top + 16 + 7), whiteOver(0.035, f.background(top)), 4));

    EXPECT_TRUE(near(shown.pixelColor(left + 16 + 8, top + 16 + 22), QColor(255, 255, 255), 20))
        << "outside a playlist the play button sits at the leading edge";
}

TEST_F(Transport, ThePlayButtonPausesAndResumes)
{
    // Find the white circle's middle below the time row.
    const QImage shown = f.scene.grab();
    int y = cardTop + 40;
    while (y < cardTop + 140 && shown.pixelColor(left + 16 + 22, y).lightness() < 240)
        ++y;
    ASSERT_LT(y, cardTop + 140);
    f.scene.click(QPoint(left + 16 + 22, y + 22));
    EXPECT_TRUE(waitUntil([&] { return !f.controller().isRunning(); }));
    EXPECT_EQ(f.controller().statusText(), QStringLiteral("Paused"));
    f.scene.click(QPoint(left + 16 + 22, y + 22));
    EXPECT_TRUE(waitUntil([&] { return f.controller().isRunning(); }));
}
