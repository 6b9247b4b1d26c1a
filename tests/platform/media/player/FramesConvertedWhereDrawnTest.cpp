/*
 * Plays the same clip through two players and compares the results. One player converts its frames
 * itself. The other is shown by a PlayerLayer, so its frames stay unconverted and RasterCompositor
 * converts and scales them while composing. The picture composed from the layer must match the
 * first player's frame drawn at its placement on black. The mean difference per channel must stay
 * under 0.05 and no channel may differ by more than 2. Cases cover scaling up, large reduction,
 * cropping, odd width, bars on either axis and an output with alpha.
 */
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/compositor/Layer.h"
#include "platform/compositor/PlayerLayer.h"
#include "platform/compositor/RasterCompositor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/ManualPlaybackClock.h"
#include "platform/media/PlayerItem.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace dp::media {
namespace {

// A player shown by a player layer leaves the conversion of its frames to the compositor, which converts and
// scales them straight into the picture it composes. That picture is the one composed from the frame the player
// converts itself: for every kind of scaling, a letterboxed frame and a picture with alpha.
TEST(FramesConvertedWhereDrawn, TheComposedPictureIsThatOfTheFrameThePlayerConverts)
{
    const struct {
        const char* name;
        QSize clip;
        QSize output;
        VideoGravity gravity;
        QImage::Format format;
    } cases[] = {
        {"same size", QSize(640, 360), QSize(640, 360), VideoGravity::resizeAspectFill, QImage::Format_RGB32},
        {"scaled up", QSize(320, 180), QSize(640, 360), VideoGravity::resizeAspectFill, QImage::Format_RGB32},
        {"large reduction", QSize(1280, 720), QSize(400, 224), VideoGravity::resizeAspectFill, QImage::Format_RGB32},
        {"cropped", QSize(640, 360), QSize(300, 300), VideoGravity::resizeAspectFill, QImage::Format_RGB32},
        {"odd width", QSize(230, 130), QSize(230, 130), VideoGravity::resizeAspectFill, QImage::Format_RGB32},
        {"letterboxed", QSize(640, 360), QSize(640, 480), VideoGravity::resizeAspect, QImage::Format_RGB32},
        {"pillarboxed", QSize(640, 360), QSize(800, 360), VideoGravity::resizeAspect, QImage::Format_RGB32},
        {"with alpha", QSize(640, 360), QSize(640, 360), VideoGravity::resizeAspectFill,
         QImage::Format_ARGB32_Premultiplied},
    };
    QObject context;
    QtScheduler scheduler(&context);
    ManualExecutor background;
    FfmpegMediaEngine engine(scheduler, background, std::make_shared<ManualPlaybackClock>(),
                             [] { return std::unique_ptr<AudioOutput>(); });
    ManualAnimationClock clock;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ClipSpec spec;
        // A moving picture makes misplaced or wrongly scaled pixels show up, which a solid colour
        // would hide.
        spec.picture = test::ClipSpec::Picture::moving;
        spec.size = c.clip;
        spec.seconds = 0.2;
        const QString clip = test::clipPath(spec);

        auto converting = engine.makePlayer();
        // Giving this player its own output size and gravity is what makes it produce a converted
        // image.
        converting->setVideoOutput(c.output, c.gravity);
        converting->insert(std::make_shared<PlayerItem>(engine.makeAsset(clip)));

        // This player gets no video output; the layer it is attached to decides how it is drawn.
        auto shown = engine.makePlayer();
        auto root = Layer::make(clock);
        // The root's frame matches the output size, so composing at scale 1.0 maps one layer unit
        // to one pixel.
        root->setFrame(QRectF(QPointF(0, 0), QSizeF(c.output)));
        auto layer = PlayerLayer::make(clock);
        layer->setVideoGravity(c.gravity);
        layer->setFrame(root->bounds());
        layer->setPlayer(shown);
        root->addSublayer(layer);
        shown->insert(std::make_shared<PlayerItem>(engine.makeAsset(clip)));

        ASSERT_TRUE(test::waitUntil([&] { return converting->currentFrame() && shown->currentFrame(); }));
        // The shown frame carries unconverted data and an empty image, leaving conversion to the
        // compositor.
        ASSERT_TRUE(shown->currentFrame()->unconverted);
        EXPECT_TRUE(shown->currentFrame()->image.isNull());
        const VideoFrame& converted = *converting->currentFrame();
        ASSERT_FALSE(converted.image.isNull());
        // Without an image, the unconverted frame must still report the size and placement the
        // converting player chose.
        EXPECT_EQ(shown->currentFrame()->size(), converted.image.size());
        EXPECT_EQ(shown->currentFrame()->placement, converted.placement);

        QImage composed(c.output, c.format);
        // Magenta makes any pixel the compositor fails to cover stand out as a large difference.
        composed.fill(Qt::magenta);
        RasterCompositor compositor;
        compositor.compose(*root, composed, 1.0);
        QImage expected(c.output, c.format);
        // In the letterboxed case a 640x360 frame in a 640x480 output leaves 120 rows uncovered,
        // and these must come out black.
        expected.fill(Qt::black);
        // drawImage at a point draws the converted image at its own size, which already matches
        // the placement.
        QPainter(&expected).drawImage(converted.placement.topLeft(), converted.image);

        double difference = 0;
        int worst = 0;
        for (int y = 0; y < composed.height(); ++y) {
            for (int x = 0; x < composed.width(); ++x) {
                const QRgb a = composed.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                for (const int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b),
                                    qAlpha(a) - qAlpha(b)}) {
                    difference += std::abs(d);
                    worst = std::max(worst, std::abs(d));
                }
            }
        }
        // For 640x360 the four channels give 921600 values, so the summed difference must stay
        // under 46080.
        EXPECT_LT(difference / (4.0 * composed.width() * composed.height()), 0.05);
        EXPECT_LE(worst, 2);
    }
}

} // namespace
} // namespace dp::media
