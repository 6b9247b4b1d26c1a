/*
 * Checks that the FFmpeg engine converts the full width of a frame when that width is not a
 * multiple of 16. Each case plays a solid-colour clip and waits for the first frame. It then
 * checks every pixel in the last 16 columns against the clip's colour. The 230, 226 and 1366
 * widths are not multiples of 16, 460 to 230 is a halving, and 256 is a multiple kept for
 * comparison.
 */
#include "platform/foundation/Executor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/ManualPlaybackClock.h"
#include "platform/media/PlayerItem.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace dp::media {
namespace {

// Pictures converted at their own size (straight, or after a large reduction) at widths that are not a multiple of
// 16 are whole: every column is the clip's colour.
TEST(FrameWidths, EveryColumnOfAPictureOfAnyWidthIsConverted)
{
    const QColor colour(200, 40, 40);
    const struct {
        QSize clip;
        QSize output;
    } cases[] = {
        {QSize(230, 130), QSize(230, 130)}, {QSize(226, 128), QSize(226, 128)}, {QSize(460, 260), QSize(230, 130)},
        {QSize(1366, 400), QSize(1366, 400)}, {QSize(256, 144), QSize(256, 144)},
    };
    QObject context;
    QtScheduler scheduler(&context);
    ManualExecutor background;
    FfmpegMediaEngine engine(scheduler, background, std::make_shared<ManualPlaybackClock>(),
                             [] { return std::unique_ptr<AudioOutput>(); });
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 shown at %3x%4")
                         .arg(c.clip.width())
                         .arg(c.clip.height())
                         .arg(c.output.width())
                         .arg(c.output.height())
                         .toStdString());
        test::ClipSpec spec;
        spec.colour = colour;
        spec.size = c.clip;
        // Only the first frame is read, so a fifth of a second of clip is enough.
        spec.seconds = 0.2;
        auto player = engine.makePlayer();
        // resizeAspectFill with an output the same shape as the clip fills the output exactly, so
        // no bars are expected.
        player->setVideoOutput(c.output, VideoGravity::resizeAspectFill);
        player->insert(std::make_shared<PlayerItem>(engine.makeAsset(test::clipPath(spec))));
        // A frame that never arrives ends this case before its image is read.
        ASSERT_TRUE(test::waitUntil([&] { return player->currentFrame() != nullptr; }));
        const QImage& image = player->currentFrame()->image;
        ASSERT_EQ(image.size(), c.output);
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() - 16; x < image.width(); ++x) {
                const QColor shown = image.pixelColor(x, y);
                // Each channel may differ from the clip's colour by up to 8 before the pixel
                // counts as wrong.
                if (std::abs(shown.red() - colour.red()) > 8 || std::abs(shown.green() - colour.green()) > 8
                    || std::abs(shown.blue() - colour.blue()) > 8)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "pixels of the last 16 columns not the clip's colour";
    }
}

} // namespace
} // namespace dp::media
