// A video's still in a view whose video changes while the old still is still being made, as when a grid cell is
// given another entry: the late still never shows there; the new one does. A still fades out when the view moves
// on to another video. The thumbnail maker runs on fake media
// with a hand-run worker queue and clock, so the test decides when each still is done.
#include "library/VideoThumbnails.h"
#include "platform/media/FakeMedia.h"
#include "tests/support/FakeFoundation.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/QuickScene.h"
#include "tests/ui/support/SteppedAnimations.h"
#include "ui/dashboard/VideoStills.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {

const QColor red(220, 40, 40);


struct Stills : ::testing::Test {
    static inline const QColor green{40, 160, 60};
    FakeFoundation services;
    media::FakeMediaEngine engine{&services.scheduler};
    VideoThumbnails thumbnails{engine, services.scheduler, services.background};
    QuickScene scene{QSize(320, 180)};
    const QPoint middle{160, 90};

    void SetUp() override
    {
        for (const auto& [path, colour] : {std::pair{QStringLiteral("/videos/red.mp4"), red},
                                           std::pair{QStringLiteral("/videos/green.mp4"), Stills::green}})
            engine.assetSetup[path] = [colour](media::FakeAsset& asset) {
                asset.playableAndDuration = media::PlayableAndDuration{true, media::MediaTime::fromSeconds(20, 600)};
                QImage image(QSize(640, 360), QImage::Format_RGB32);
                image.fill(colour);
                asset.image = image;
            };
        // One still made at a time, so that the second waits for the first.
        scene.view().engine()->addImageProvider(QString(VideoStillProvider::name),
                                                new VideoStillProvider(thumbnails, 1));
        ASSERT_TRUE(scene.load(QStringLiteral("import QtQuick\nimport Driftpane.Dashboard\n"
                                              "Item { property string video: \"/videos/red.mp4\"\n"
                                              "  VideoThumbnailView { anchors.fill: parent; url: parent.video } }")))
            << scene.errors().toStdString();
    }
    // Lets the interface run until the thumbnail maker has work waiting.
    bool workWaits()
    {
        return waitUntil([&] {
            services.scheduler.runPosted();
            return services.background.pendingCount() > 0;
        });
    }
    // Runs the thumbnail maker's waiting work and hands over what it made.
    void makeStills()
    {
        services.background.runAll();
        services.scheduler.runPosted();
    }
};

} // namespace

TEST_F(Stills, AStillThatArrivesAfterItsViewMovedOnNeverShowsThere)
{
    ASSERT_TRUE(workWaits()) << "the red video's still is being made";
    scene.root()->setProperty("video", QStringLiteral("/videos/green.mp4"));
    // The thumbnail maker finishes what it has, a round at a time, until the view shows the green still.
    bool sawRed = false;
    bool green = false;
    for (int round = 0; round < 4 && !green; ++round) {
        workWaits();
        makeStills();
        green = scene.waitFor([&](const QImage& shown) {
            sawRed = sawRed || isCloseTo(shown.pixelColor(middle), red, 30);
            return isCloseTo(shown.pixelColor(middle), Stills::green, 8);
        }, 1000);
    }
    EXPECT_TRUE(green);
    EXPECT_FALSE(sawRed) << "the red still landed on the green video's view";
}

TEST_F(Stills, AStillMadeBeforeShowsAtOnceWhenTheViewComesBackToItsVideo)
{
    ASSERT_TRUE(workWaits());
    makeStills();
    ASSERT_TRUE(scene.waitForColour(middle, red, 8));
    scene.root()->setProperty("video", QStringLiteral("/videos/green.mp4"));
    ASSERT_TRUE(workWaits());
    makeStills();
    ASSERT_TRUE(scene.waitForColour(middle, Stills::green, 8));

    // Back to red: the thumbnail maker has it, so no work is queued and the still is there without a fade.
    scene.root()->setProperty("video", QStringLiteral("/videos/red.mp4"));
    EXPECT_TRUE(scene.waitForColour(middle, red, 8));
    EXPECT_EQ(services.background.pendingCount(), 0);
}

TEST_F(Stills, AStillFadesOutWhenTheViewMovesOnToAnotherVideo)
{
    SteppedAnimations animations;
    // Clear of the film symbol in the middle: the view's fill over the window's black where there is no still.
    const QPoint aside(40, 40);
    const QColor empty = scene.pixel(aside);
    const auto showsWithTime = [&](QColor colour) {
        return scene.waitFor([&](const QImage& shown) {
            animations.advance(50);
            return isCloseTo(shown.pixelColor(aside), colour, 8);
        });
    };
    ASSERT_TRUE(workWaits());
    makeStills();
    ASSERT_TRUE(showsWithTime(red));

    scene.root()->setProperty("video", QStringLiteral("/videos/green.mp4"));
    EXPECT_TRUE(isCloseTo(scene.pixel(aside), red, 8)) << "the red still is there as it starts to fade out";
    animations.advance(60);
    const QColor fading = scene.pixel(aside);
    EXPECT_FALSE(isCloseTo(fading, red, 20)) << "then fades";
    EXPECT_FALSE(isCloseTo(fading, empty, 20)) << "not at once";
    animations.advance(200);
    EXPECT_TRUE(scene.waitForColour(aside, empty, 3)) << "and is gone";

    ASSERT_TRUE(workWaits());
    makeStills();
    EXPECT_TRUE(showsWithTime(Stills::green));
}
