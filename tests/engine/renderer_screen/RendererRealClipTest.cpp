/*
 * Drives a WallpaperRenderer on the first X11 screen with clips decoded by the FFmpeg engine, then
 * reads pixels back from the screen. Each test calls make() before playColour, because playColour
 * uses the renderer that make() creates. playColour waits until the new slot is revealed.
 * centreAfterDrawing waits for one more composed frame before sampling the centre. The crossfade
 * test steps the manual clock in tenths so that each sample lands at a known point of the fade.
 */
#include "engine/WallpaperRenderer.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/foundation/DateFormats.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/x11/X11DesktopWindow.h"
#include "platform/x11/X11Screens.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

// Real renderer windows playing real generated clips through the FFmpeg player; the layer animations run on a
// stepped clock so the crossfade can be sampled at chosen points.
class RendererRealClipTest : public ::testing::Test {
protected:
    // Releases the renderer while the engine, scheduler, clock and window factory it was built
    // from still exist.
    void TearDown() override { renderer.reset(); }

    void make()
    {
        const ScreenInfo screen = X11Screens().screens().at(0);
        renderer = WallpaperRenderer::create(screen, RendererEnvironment{windows, media, clock, scheduler, &formats});
    }

    int composed() const { return renderer->host->compositor().composedFrames(); }

    // Plays a solid-colour clip and waits until its slot is revealed.
    void playColour(QColor colour, double crossfade)
    {
        test::ClipSpec spec;
        spec.colour = colour;
        spec.size = QSize(320, 180);
        spec.seconds = 2;
        renderer->play(std::make_shared<media::PlayerItem>(media.makeAsset(test::clipPath(spec))), true,
                       media::MediaTime::zero(), true, crossfade);
        // The long timeout leaves room for real decoding on the background pool before the slot is
        // revealed.
        ASSERT_TRUE(test::waitUntil([&] { return renderer->slot && renderer->slot->revealed; }, 10000));
    }

    QColor centreAfterDrawing()
    {
        const int before = composed();
        // Waiting for a newer composed frame makes the sample reflect the latest clock step rather
        // than a frame drawn before it.
        test::waitUntil([&] { return composed() > before; });
        return test::screenPixel({640, 400});
    }

    QObject context;
    QtScheduler scheduler{&context};
    ThreadPoolExecutor background;
    media::FfmpegMediaEngine media{scheduler, background};
    X11DesktopWindowFactory windows;
    ManualAnimationClock clock;
    DateFormats formats{"en_US", "UTC"};
    std::shared_ptr<WallpaperRenderer> renderer;
};

TEST_F(RendererRealClipTest, AGeneratedClipShowsItsColour)
{
    make();
    playColour(QColor(30, 160, 90), 0);
    EXPECT_TRUE(test::waitUntil(
        [&] { return test::isCloseTo(test::screenPixel({640, 400}), QColor(30, 160, 90), 6); }, 5000))
        << "the decoded colour, within video range rounding";
}

TEST_F(RendererRealClipTest, ACrossfadeFromRedToBlueNeverShowsBlack)
{
    make();
    playColour(QColor(220, 30, 30), 0);
    ASSERT_TRUE(test::waitUntil(
        [&] { return test::isCloseTo(test::screenPixel({640, 400}), QColor(220, 30, 30), 8); }, 5000));

    playColour(QColor(30, 30, 220), 1.0);
    // Twelve samples at steps of 0.1 cover clock times 0.0 through 1.1, which goes past the end of
    // the 1.0 crossfade. Red plus blue starts at 220 + 30 = 250 and ends at 30 + 220 = 250, so a
    // dip towards black would drop the sum below 200. Green is 30 in both clips.
    for (int step = 0; step <= 11; ++step) {
        const QColor centre = centreAfterDrawing();
        EXPECT_GT(centre.red() + centre.blue(), 200) << "step " << step << ": " << centre.name().toStdString();
        EXPECT_LT(centre.green(), 60) << "step " << step;
        clock.advance(0.1);
    }
    EXPECT_TRUE(test::isCloseTo(centreAfterDrawing(), QColor(30, 30, 220), 8));
    EXPECT_TRUE(renderer->retiring.empty()) << "the red generation is torn down once the fade has ended";
}

} // namespace
} // namespace dp
