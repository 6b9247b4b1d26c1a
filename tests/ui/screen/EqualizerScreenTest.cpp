// The playing indicator on screen: three bars pulsing while playing, still at a quarter height otherwise.
#include "tests/support/ScreenProbe.h"
#include "tests/ui/support/QuickScene.h"

#include <QQuickItem>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace dp::test;

namespace {

// How tall the lit part of the column at `x` is, between rows `top` and `bottom`.
int litHeight(const QImage& image, int x, int top, int bottom)
{
    int lit = 0;
    for (int y = top; y <= bottom; ++y)
        lit += qGray(image.pixel(x, y)) > 60;
    return lit;
}

// An indicator 40 tall, so that heights read well; the bars are 3 wide with 2 between, centred in the 20 wide item.
const char* const indicator = R"(
    import QtQuick
    import Driftpane.Controls
    Rectangle {
        color: "black"
        property bool playing: false
        EqualizerBars { objectName: "bars"; x: 10; y: 10; width: 20; height: 40; isPlaying: parent.playing }
    })";

// The columns through the middles of the bars: the group runs from 10 + 3.5 to 10 + 16.5.
const int barColumns[] = {15, 20, 25};

} // namespace

TEST(EqualizerBars, RestingBarsStandStillAtAQuarterHeight)
{
    QuickScene scene(QSize(60, 60));
    ASSERT_TRUE(scene.load(indicator)) << scene.errors().toStdString();
    const QImage shot = scene.grab();
    for (int x : barColumns)
        EXPECT_NEAR(litHeight(shot, x, 10, 49), 10, 1) << x;
    EXPECT_EQ(litHeight(shot, 13, 10, 49), 0) << "2 between the bars";
    EXPECT_EQ(scene.framesDrawnWithin(400), 0) << "nothing animates";
}

TEST(EqualizerBars, PlayingBarsMoveOutOfStepAndRestAgainWhenStopped)
{
    QuickScene scene(QSize(60, 60));
    ASSERT_TRUE(scene.load(indicator)) << scene.errors().toStdString();
    scene.root()->setProperty("playing", true);
    std::set<std::vector<int>> seen;
    EXPECT_TRUE(scene.waitFor([&](const QImage& shot) {
        std::vector<int> heights;
        for (int x : barColumns)
            heights.push_back(litHeight(shot, x, 10, 49));
        seen.insert(heights);
        return seen.size() >= 4;
    })) << "the bars keep changing";
    bool outOfStep = false;
    for (const auto& heights : seen)
        outOfStep = outOfStep || heights[0] != heights[1] || heights[1] != heights[2];
    EXPECT_TRUE(outOfStep);

    scene.root()->setProperty("playing", false);
    EXPECT_TRUE(scene.waitUntilStill());
    const QImage shot = scene.grab();
    for (int x : barColumns)
        EXPECT_NEAR(litHeight(shot, x, 10, 49), 10, 1) << x;
}
