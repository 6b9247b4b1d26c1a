// The dashboard's root view over the engine on fakes: the sidebar at its fixed width with its rows, the selected
// row following the router, the now-playing card present only while a wallpaper is active (keeping what it shows
// while it slides out), and its button.
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/DashboardFakes.h"
#include "tests/ui/support/DashboardGeometry.h"
#include "tests/ui/support/InkShapes.h"
#include "tests/ui/support/QuickScene.h"
#include "tests/ui/support/SteppedAnimations.h"

#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {

using dashboard::rowPoint;

// Whether `partly` shows what the top rows of `full` show, in the same places across, whatever their colours and
// opacity: the card `full` was grabbed from has moved down, part way out of the picture, and faded.
bool showsTheTopOf(const QImage& full, const QImage& partly)
{
    const QImage shown = inkShape(partly);
    if (shown.isNull())
        return false;
    double best = 0;
    for (int rows = 1; rows <= full.height(); ++rows)
        if (const QImage top = inkShape(full.copy(0, 0, full.width(), rows)); !top.isNull())
            best = std::max(best, agreement(shown, top));
    return best > 0.8;
}

const QColor sidebar = dashboard::sidebarFill();

struct Dashboard : ::testing::Test {
    DashboardFakes fakes;
    QuickScene scene{QSize(1080, 700)};

    void SetUp() override
    {
        ASSERT_TRUE(scene.loadType("Driftpane.Dashboard", "DashboardRoot", fakes.properties()))
            << scene.errors().toStdString();
        scene.moveMouse(QPoint(900, 650));
    }
    bool rowSelected(int row) { return isCloseTo(scene.pixel(rowPoint(row)), dashboard::selectedRowFill(), 3); }
    int selectedRow()
    {
        int selected = -1;
        for (int row = 0; row < 6; ++row)
            if (rowSelected(row))
                selected = selected == -1 ? row : -2;
        return selected;
    }
};

} // namespace

TEST_F(Dashboard, TheSidebarIs230WideAtEveryWidthWithNowPlayingSelected)
{
    EXPECT_TRUE(scene.waitForColour(QPoint(100, 20), sidebar, 2));
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(229, 300)), whiteOver(0.06, sidebar), 2)) << "the divider";
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(230, 1)), dashboard::pageTop(), 2)) << "the page";
    EXPECT_EQ(selectedRow(), 0);

    scene.view().resize(1270, 700);
    EXPECT_TRUE(scene.waitForColour(QPoint(229, 300), whiteOver(0.06, sidebar), 2));
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(231, 1)), dashboard::pageTop(), 2));
    EXPECT_TRUE(isCloseTo(scene.pixel(QPoint(1265, 1)), dashboard::pageTop(), 2)) << "the page takes the rest";
}

TEST_F(Dashboard, ClickingARowSelectsItsSectionEvenRightOfItsTitle)
{
    scene.click(QPoint(220, rowPoint(3).y()));
    EXPECT_TRUE(scene.waitFor([&](const QImage&) { return selectedRow() == 3; }));
    EXPECT_EQ(fakes.router.section(), SidebarSection::recents);

    scene.moveMouse(rowPoint(4));
    EXPECT_TRUE(scene.waitForColour(rowPoint(4), dashboard::hoveredRowFill())) << "hover";
    EXPECT_EQ(selectedRow(), 3);

    fakes.router.setSection(SidebarSection::settings);
    EXPECT_TRUE(scene.waitFor([&](const QImage&) { return selectedRow() == 5; })) << "the router's change shows";
}

TEST_F(Dashboard, TheNowPlayingCardIsThereOnlyWhileAWallpaperIsActive)
{
    const QPoint cardFill = dashboard::cardFillPoint(700);
    ASSERT_TRUE(scene.waitForColour(cardFill, sidebar, 2)) << "no card while nothing plays";

    fakes.play(QStringLiteral("Beach.mp4"));
    EXPECT_TRUE(scene.waitForColour(cardFill, whiteOver(0.06, sidebar), 2)) << "the card slides in";
    EXPECT_GT(scene.framesDrawnWithin(300), 0) << "its meter pulses while playing";

    // The button's help shows below it when the pointer rests there.
    const QPoint button = dashboard::cardButtonPoint(700);
    scene.moveMouse(button);
    EXPECT_TRUE(scene.waitFor([&](const QImage& shot) {
        return isCloseTo(shot.pixelColor(button + QPoint(0, 20)), QColor::fromRgbF(0.16, 0.16, 0.18), 4);
    })) << "Pause";
    scene.moveMouse(QPoint(900, 650));
    EXPECT_TRUE(scene.waitForColour(button + QPoint(0, 20), dashboard::sidebarFill(), 3)) << "and goes";

    // The button pauses without leaving the page; the meter rests.
    fakes.router.setSection(SidebarSection::library);
    scene.click(button);
    EXPECT_TRUE(test::waitUntil([&] { return !fakes.controller->isRunning(); }));
    EXPECT_EQ(fakes.router.section(), SidebarSection::library);
    EXPECT_TRUE(scene.waitUntilStill(300)) << "a paused card's meter rests";
    scene.click(button);
    EXPECT_TRUE(test::waitUntil([&] { return fakes.controller->isRunning(); })) << "and resumes";

    // Elsewhere on the card: Now Playing.
    scene.click(dashboard::cardBodyPoint(700));
    EXPECT_TRUE(scene.waitFor([&](const QImage&) { return selectedRow() == 0; }));

    fakes.controller->turnOff(true, 0);
    EXPECT_TRUE(scene.waitForColour(cardFill, sidebar, 2)) << "the card goes";
    EXPECT_TRUE(scene.waitUntilStill()) << "and nothing is left animating";
}

TEST_F(Dashboard, TheLeavingNowPlayingCardShowsTheLastVideoUntilItIsGone)
{
    SteppedAnimations animations;
    const QPoint cardFill = dashboard::cardFillPoint(700);
    fakes.play(QStringLiteral("Beach.mp4"));
    animations.advance(400);
    ASSERT_TRUE(scene.waitForColour(cardFill, whiteOver(0.06, sidebar), 2)) << "the card is in";
    // Its name, status and button (the meter, left of them, moves by itself).
    const QRect contents(40, 700 - 10 - 38, 172, 38);
    const QImage playing = scene.grab(contents);

    fakes.controller->turnOff(true, 0);
    EXPECT_EQ(scene.grab(contents), playing) << "as it starts to leave";
    // On its way, part of it below the window's edge, and faded: with both texts partly in view, then half its
    // time on.
    int elapsed = 0;
    for (const int milliseconds : {60, 110}) {
        SCOPED_TRACE(milliseconds);
        animations.advance(milliseconds - elapsed);
        elapsed = milliseconds;
        const QImage leaving = scene.grab(QRect(contents.topLeft(), QPoint(contents.right(), 699)));
        EXPECT_NE(leaving.copy(QRect(QPoint(0, 0), contents.size())), playing) << "it is on its way";
        EXPECT_TRUE(showsTheTopOf(playing, leaving)) << "still with the last video's texts";
    }
    animations.advance(400);
    EXPECT_TRUE(scene.waitForColour(cardFill, sidebar, 2)) << "then it is gone";
}
