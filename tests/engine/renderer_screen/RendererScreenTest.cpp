/*
 * Runs WallpaperRenderer on the first X11 screen with fake players that show solid colours, a
 * manual scheduler and a manual animation clock, and checks the composed screen pixel by pixel.
 * make() keeps every renderer it creates, while composed() watches only the newest one. after()
 * records the frame count, applies a change, waits for a newer frame and then grabs the screen, so
 * each image postdates the change. showColour makes the fake player ready and drains posted tasks
 * inside that change.
 */
#include "engine/WallpaperRenderer.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/foundation/DateFormats.h"
#include "platform/foundation/ManualScheduler.h"
#include "platform/media/FakeMedia.h"
#include "platform/x11/X11DesktopWindow.h"
#include "platform/x11/X11Screens.h"
#include "tests/platform/x11/window/XcbTestSupport.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace dp {
namespace {

using media::FakeQueuePlayer;
using media::MediaTime;

// Real renderer windows on the virtual screen, fed by players that show solid colours, on a stepped clock.
class RendererScreenTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        renderers.clear();
        // Zero means the test never set a desktop picture, so there is nothing to clear.
        if (rootPicture)
            test::clearRootPicture(rootPicture);
    }

    WallpaperRenderer& make()
    {
        const ScreenInfo screen = X11Screens().screens().at(0);
        renderers.push_back(
            WallpaperRenderer::create(screen, RendererEnvironment{windows, media, clock, scheduler, &formats}));
        return *renderers.back();
    }

    int composed() const { return renderers.back()->host->compositor().composedFrames(); }

    // Makes a change and gives the screen once the renderer has drawn it.
    template <typename Change>
    QImage after(Change change)
    {
        const int before = composed();
        change();
        EXPECT_TRUE(test::waitUntil([&] { return composed() > before; }));
        return test::grabScreen();
    }

    std::shared_ptr<FakeQueuePlayer> play(WallpaperRenderer& renderer, double crossfade)
    {
        renderer.play(std::make_shared<media::PlayerItem>(media.makeAsset("/clip.mp4")), true, MediaTime::zero(),
                      true, crossfade);
        // static_pointer_cast relies on the fake engine giving the slot a FakeQueuePlayer, so
        // tests can call becomeReady on it.
        return std::static_pointer_cast<FakeQueuePlayer>(renderer.slot->player);
    }

    QImage showColour(WallpaperRenderer& renderer, QColor colour)
    {
        auto player = play(renderer, 0);
        return after([&] {
            player->becomeReady(colour);
            scheduler.runPosted();
        });
    }

    X11DesktopWindowFactory windows;
    media::FakeMediaEngine media;
    ManualAnimationClock clock;
    ManualScheduler scheduler;
    DateFormats formats{"en_US", "UTC"};
    std::vector<std::shared_ptr<WallpaperRenderer>> renderers;
    xcb_pixmap_t rootPicture = 0;
};

TEST_F(RendererScreenTest, APlayingClipShowsItsColourAcrossTheScreen)
{
    auto& renderer = make();
    const QImage screen = showColour(renderer, QColor(30, 160, 90));
    // The points are the centre, the two extreme corners and a point near the bottom-left of the
    // 1280 by 800 screen that these tests expect.
    for (const QPoint at : {QPoint(640, 400), QPoint(0, 0), QPoint(1279, 799), QPoint(5, 795)})
        EXPECT_EQ(screen.pixelColor(at), QColor(30, 160, 90)) << at.x() << "," << at.y();
}

TEST_F(RendererScreenTest, TheVignetteDarkensTheCornersAndNotTheCentre)
{
    auto& renderer = make();
    showColour(renderer, QColor(200, 200, 200));
    const QImage screen = after([&] { renderer.applyLook(OverlayLook{0, Qt::black, 0, 1.0, 1}, false); });
    EXPECT_EQ(screen.pixelColor(640, 400), QColor(200, 200, 200));
    for (const QPoint corner : {QPoint(0, 0), QPoint(1279, 0), QPoint(0, 799), QPoint(1279, 799)})
        EXPECT_NEAR(screen.pixelColor(corner).red(), 200 * 0.08, 2) << corner.x() << "," << corner.y();
    // The middle of the left edge must fall between the corner's 16 and the centre's 200, so the
    // darkening grows towards the corners.
    const int edge = screen.pixelColor(0, 400).red();
    EXPECT_LT(edge, 200);
    EXPECT_GT(edge, 16);
}

TEST_F(RendererScreenTest, TintAndDimChangeThePixelsAsComputed)
{
    auto& renderer = make();
    showColour(renderer, QColor(200, 120, 40));
    struct Case {
        QColor tint;
        double tintAlpha;
        double dim;
    };
    for (const Case c : {Case{QColor(0, 0, 255), 0.25, 0.0}, Case{QColor(0, 0, 0), 0.0, 0.2},
                         Case{QColor(58, 21, 0), 0.25, 0.15}}) {
        const QImage screen = after([&] { renderer.applyLook(OverlayLook{c.dim, c.tint, c.tintAlpha, 0, 1}, false); });
        const QColor shown = screen.pixelColor(640, 400);
        const auto expected = [&](int video, int tint) {
            // The tint blends over the video by tintAlpha, then dim scales the result. For
            // example, red in the third case is (200 * 0.75 + 58 * 0.25) * 0.85 = 164.5 * 0.85 ≈
            // 139.8.
            return (video * (1 - c.tintAlpha) + tint * c.tintAlpha) * (1 - c.dim);
        };
        EXPECT_NEAR(shown.red(), expected(200, c.tint.red()), 2);
        EXPECT_NEAR(shown.green(), expected(120, c.tint.green()), 2);
        EXPECT_NEAR(shown.blue(), expected(40, c.tint.blue()), 2);
    }
}

TEST_F(RendererScreenTest, TheClockAppearsInItsColumn)
{
    auto& renderer = make();
    // A fixed time makes the clock's text, and therefore its pixels, the same on every run.
    scheduler.setNow(Date::fromDateTime(QDateTime(QDate(2024, 1, 9), QTime(21, 41), QTimeZone::utc())));
    const QColor video(20, 40, 120);
    showColour(renderer, video);
    const QImage screen = after([&] {
        renderer.showsClock = true;
        renderer.clockContainer->setHidden(false);
        renderer.updateClock();
    });
    // The column: 620 points wide, 56 from the right; the time's top 90 below the top, the date under it.
    const QRect column(1280 - 56 - 620, 90, 620, 116 + 30);
    int bright = 0;
    int changed = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const QColor pixel = screen.pixelColor(x, y);
            // Any pixel that differs from the video counts as drawn by the clock, shadow included.
            if (pixel == video)
                continue;
            ++changed;
            // The soft shadow may spread a little past the column; the text itself stays inside.
            EXPECT_TRUE(column.adjusted(-40, -40, 40, 40).contains(x, y)) << x << "," << y;
            // Near-white pixels are taken to be the text itself.
            if (pixel.red() > 200 && pixel.green() > 200 && pixel.blue() > 200) {
                ++bright;
                EXPECT_TRUE(column.contains(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_GT(bright, 200);
    // Having more changed pixels than bright ones shows that drawing such as the shadow reaches
    // beyond the solid text.
    EXPECT_GT(changed, bright);
}

TEST_F(RendererScreenTest, ACrossfadeFromRedToBlueNeverShowsABlackFrame)
{
    auto& renderer = make();
    showColour(renderer, QColor(220, 0, 0));
    // A half-second crossfade. Ten steps of 0.05 then bring the clock to exactly 0.5.
    auto blue = play(renderer, 0.5);
    QImage screen = after([&] {
        blue->becomeReady(QColor(0, 0, 220));
        scheduler.runPosted();
    });
    bool sawMix = false;
    for (int step = 0; step < 10; ++step) {
        const QColor shown = screen.pixelColor(640, 400);
        EXPECT_GT(shown.red() + shown.blue(), 200) << "step " << step;
        // Both clips have zero green, so any green would come from something other than the two
        // videos.
        EXPECT_EQ(shown.green(), 0);
        // Requiring both channels above 40 at some step shows that the frames blended instead of
        // cutting from one to the other.
        sawMix = sawMix || (shown.red() > 40 && shown.blue() > 40);
        screen = after([&] { clock.advance(0.05); });
    }
    EXPECT_TRUE(sawMix);
    EXPECT_EQ(screen.pixelColor(640, 400), QColor(0, 0, 220));
    // Only one sublayer remaining means the red layer was removed once the fade ended.
    EXPECT_EQ(renderer.videoContainer->sublayers().size(), 1u);
}

TEST_F(RendererScreenTest, TheFirstRevealFadesInFromTheDesktopPicture)
{
    rootPicture = test::setRootPicture(QColor(0, 180, 0));
    auto& renderer = make();
    // An empty change still waits for a frame, which captures the desktop picture before any clip
    // plays.
    const QImage before = after([] {});
    EXPECT_EQ(before.pixelColor(640, 400), QColor(0, 180, 0));
    auto player = play(renderer, 0.4);
    QImage screen = after([&] {
        player->becomeReady(QColor(200, 0, 0));
        scheduler.runPosted();
    });
    screen = after([&] { clock.advance(0.2); });
    const QColor half = screen.pixelColor(640, 400);
    // At 0.2 of a 0.4 fade, red is 200 * 0.5 = 100 and green is 180 * 0.5 = 90.
    EXPECT_NEAR(half.red(), 100, 4);
    EXPECT_NEAR(half.green(), 90, 4);
    screen = after([&] { clock.advance(0.2); });
    EXPECT_EQ(screen.pixelColor(640, 400), QColor(200, 0, 0));
}

} // namespace
} // namespace dp
