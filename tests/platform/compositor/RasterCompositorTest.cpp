/*
 * Checks RasterCompositor, which draws a layer tree into a QImage at a device scale, against
 * colours computed by hand. The fixture builds a 200x100-point stage of a solid picture, a
 * gradient vignette, a tint and a dim layer, drawn at scale 2 into a 400x200 target. Tests set
 * colours and opacities, compose and read pixels; others add text, video from a fake player and
 * translucent groups. The compositor's counters of vignette and text renders and overlay folds
 * show cached pictures being reused until their inputs change.
 */
#include "platform/compositor/AnimationClock.h"
#include "platform/compositor/GradientLayer.h"
#include "platform/compositor/Layer.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/compositor/PlayerLayer.h"
#include "platform/compositor/RasterCompositor.h"
#include "platform/compositor/TextLayer.h"
#include "platform/compositor/Transaction.h"
#include "platform/media/FakeMedia.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace dp {
namespace {

// A stage like the wallpaper's: a solid picture under a vignette, a tint and a dim layer, at 2 device pixels
// per point.
class RasterCompositorTest : public ::testing::Test {
protected:
    // Device pixels per point, so the 200x100-point bounds fill the 400x200 target.
    static constexpr double scale = 2.0;

    RasterCompositorTest()
    {
        const QRectF bounds(0, 0, 200, 100);
        root->setFrame(bounds);
        // Order of adding is drawing order: the picture at the bottom, the dim on top.
        for (const auto& layer : {picture, std::shared_ptr<Layer>(vignette), tint, dim}) {
            layer->setFrame(bounds);
            root->addSublayer(layer);
        }
        picture->setBackgroundColor(QColor(200, 120, 40));
        vignette->setStartPoint(QPointF(0.5, 0.5));
        vignette->setEndPoint(QPointF(1.08, 1.08));
        vignette->setLocations({0, 0.55, 1});
        // All three stops are transparent, so until setVignette the vignette leaves the picture as
        // it is.
        vignette->setColors({QColor(0, 0, 0, 0), QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)});
        // Magenta shows any pixel the compositor leaves undrawn.
        target.fill(Qt::magenta);
    }

    void setVignette(double v)
    {
        // Alpha rises from 0 at the centre to 0.25·v at 0.55 of the way out and 0.92·v at the end;
        // v scales strength without moving the stops, e.g. v = 0.5 gives 0.125 and 0.46.
        vignette->setColors({QColor(0, 0, 0, 0), QColor::fromRgbF(0, 0, 0, float(0.25 * v)),
                             QColor::fromRgbF(0, 0, 0, float(0.92 * v))});
    }

    // The default point is the target's centre pixel, where the vignette is transparent.
    QColor compose(QPoint at = QPoint(200, 100))
    {
        compositor.compose(*root, target, scale);
        return target.pixelColor(at);
    }

    ManualAnimationClock clock;
    std::shared_ptr<Layer> root = Layer::make(clock);
    std::shared_ptr<Layer> picture = Layer::make(clock);
    std::shared_ptr<GradientLayer> vignette = GradientLayer::make(clock);
    std::shared_ptr<Layer> tint = Layer::make(clock);
    std::shared_ptr<Layer> dim = Layer::make(clock);
    QImage target{QSize(400, 200), QImage::Format_RGB32};
    RasterCompositor compositor;
};

TEST_F(RasterCompositorTest, TintAndDimGiveTheComputedColour)
{
    struct Case {
        QColor tint;
        double tintAlpha;
        double dim;
    };
    // Cases: no overlay, tint alone, dim alone, both, and an opaque white tint half dimmed.
    for (const Case c : {Case{Qt::black, 0, 0}, Case{QColor(0, 0, 255), 0.25, 0}, Case{Qt::black, 0, 0.2},
                         Case{QColor(58, 21, 0), 0.25, 0.2}, Case{Qt::white, 1.0, 0.5}}) {
        QColor colour = c.tint;
        colour.setAlphaF(float(c.tintAlpha));
        tint->setBackgroundColor(colour);
        dim->setBackgroundColor(Qt::black);
        dim->setOpacity(c.dim);
        const QColor shown = compose();
        // The tint blends over the base at its alpha, then the black dim scales the result: for
        // (58,21,0) at 0.25 and dim 0.2, red is (200·0.75 + 58·0.25)·0.8 = 131.6.
        const auto expected = [&](int base, int tinted) {
            return (base * (1 - c.tintAlpha) + tinted * c.tintAlpha) * (1 - c.dim);
        };
        EXPECT_NEAR(shown.red(), expected(200, c.tint.red()), 1.5) << c.tintAlpha << " " << c.dim;
        EXPECT_NEAR(shown.green(), expected(120, c.tint.green()), 1.5);
        EXPECT_NEAR(shown.blue(), expected(40, c.tint.blue()), 1.5);
    }
}

TEST_F(RasterCompositorTest, VignetteDarkensTheCornersAndNotTheCentre)
{
    setVignette(1.0);
    const QColor centre = compose(QPoint(200, 100));
    const QColor corner = target.pixelColor(0, 0);
    const QColor otherCorner = target.pixelColor(399, 199);
    // The centre is exactly the picture colour, since the first stop is transparent.
    EXPECT_EQ(centre, QColor(200, 120, 40));
    // Beyond the ellipse the black is 0.92 opaque.
    EXPECT_NEAR(corner.red(), 200 * 0.08, 1.5);
    EXPECT_NEAR(otherCorner.red(), 200 * 0.08, 1.5);
    const QColor edge = target.pixelColor(0, 100);
    // The middle of the left edge lies between the stops, so it is darker than the centre and
    // lighter than the corners.
    EXPECT_LT(edge.red(), centre.red());
    EXPECT_GT(edge.red(), corner.red());
}

TEST_F(RasterCompositorTest, VignetteAndTextPicturesAreKeptUntilTheirInputsChange)
{
    auto text = TextLayer::make(clock);
    text->setFrame(QRectF(10, 10, 150, 40));
    text->setString(QStringLiteral("12:00"));
    text->setShadowOpacity(0.45);
    text->setShadowRadius(12);
    root->addSublayer(text);
    setVignette(0.5);
    // Three identical composes render vignette and text once and then reuse them.
    for (int i = 0; i < 3; ++i)
        compose();
    EXPECT_EQ(compositor.vignetteRenders(), 1);
    EXPECT_EQ(compositor.textRenders(), 1);
    setVignette(0.6); // the same shape, stronger: the same picture
    text->setString(QStringLiteral("12:01"));
    compose();
    EXPECT_EQ(compositor.vignetteRenders(), 1);
    EXPECT_EQ(compositor.textRenders(), 2);
    // Moving the end point changes the shape, so the picture is rendered again.
    vignette->setEndPoint(QPointF(1.2, 1.2));
    compose();
    EXPECT_EQ(compositor.vignetteRenders(), 2);
}

TEST_F(RasterCompositorTest, TextIsDrawnInsideItsFrameWithASoftShadow)
{
    picture->setBackgroundColor(QColor(40, 40, 200));
    auto text = TextLayer::make(clock);
    // Bottom-left origin: the frame's top is 100 − 60 − 30 = 10 points from the top.
    text->setFrame(QRectF(100, 60, 90, 30));
    text->setString(QStringLiteral("88"));
    text->setFontSize(24);
    text->setAlignment(TextAlignment::right);
    text->setShadowOpacity(0.45);
    text->setShadowRadius(4);
    root->addSublayer(text);
    compose();
    int white = 0;
    int darker = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QColor pixel = target.pixelColor(x, y);
            if (pixel.red() > 200 && pixel.green() > 200) {
                ++white;
                // The frame's 90x30 points from (100, 10) are (200, 20, 180, 60) in pixels at
                // scale 2; any bright pixel outside it is text drawn out of place.
                EXPECT_TRUE(QRect(200, 20, 180, 60).contains(x, y)) << x << "," << y;
            } else if (pixel.blue() < 195) {
                // The background's blue is 200 with the vignette transparent, so a lower blue off
                // the text is counted as shadow.
                ++darker;
            }
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(darker, 50); // the shadow
}

TEST_F(RasterCompositorTest, TranslucentGroupBlendsOverWhatIsBehind)
{
    // Moves every stage layer under one group so its opacity applies to the whole picture at once.
    auto stage = Layer::make(clock);
    stage->setFrame(root->bounds());
    const auto children = root->sublayers();
    for (const auto& child : children)
        stage->addSublayer(child);
    root->addSublayer(stage);
    stage->setOpacity(0.5);
    QImage behind(target.size(), QImage::Format_RGB32);
    behind.fill(QColor(0, 200, 0));
    compositor.compose(*root, target, scale, behind);
    const QColor shown = target.pixelColor(10, 10);
    // Half the stage over green: (200,120,40)/2 + (0,200,0)/2 = (100,160,20).
    EXPECT_NEAR(shown.red(), 100, 1.5);
    EXPECT_NEAR(shown.green(), 160, 1.5);
    EXPECT_NEAR(shown.blue(), 20, 1.5);

    stage->setOpacity(0);
    compositor.compose(*root, target, scale, behind);
    // At opacity 0 only the ground is left, exactly.
    EXPECT_EQ(target.pixelColor(10, 10), QColor(0, 200, 0));
}

// A see-through stage over each kind of ground gives what blending its opaque picture would: a·G + (1 − a)·B,
// both when it is drawn straight onto the ground (an opaque layer backs it) and when it is drawn as a picture of
// its own (nothing opaque backs it: the picture layer is a translucent colour).
TEST_F(RasterCompositorTest, SeeThroughStageEqualsItsPictureBlendedOverTheGround)
{
    auto stage = Layer::make(clock);
    stage->setFrame(root->bounds());
    // Masking keeps the stage inside its frame, which matters for the case with the smaller frame.
    stage->setMasksToBounds(true);
    const auto children = root->sublayers();
    for (const auto& child : children)
        stage->addSublayer(child);
    root->addSublayer(stage);
    setVignette(0.6);
    tint->setBackgroundColor(QColor(20, 60, 200, 64));
    dim->setBackgroundColor(QColor(0, 0, 0, 40));

    QImage desktop(target.size(), QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 400, 200);
    gradient.setColorAt(0, QColor(0, 200, 0));
    gradient.setColorAt(1, QColor(250, 10, 90));
    QPainter(&desktop).fillRect(desktop.rect(), gradient);

    struct Case {
        const char* name;
        QColor backing;
        QImage::Format format;
        bool withPicture;
        QRectF frame = QRectF(0, 0, 200, 100);
    };
    const Case cases[] = {
        {"opaque over a picture", QColor(200, 120, 40), QImage::Format_RGB32, true},
        {"opaque over black", QColor(200, 120, 40), QImage::Format_RGB32, false},
        {"opaque over transparency", QColor(200, 120, 40), QImage::Format_ARGB32_Premultiplied, false},
        {"see-through over a picture", QColor(200, 120, 40, 150), QImage::Format_RGB32, true},
        {"see-through over transparency", QColor(200, 120, 40, 150), QImage::Format_ARGB32_Premultiplied, false},
        {"opaque over part of a picture", QColor(200, 120, 40), QImage::Format_RGB32, true, QRectF(20, 10, 120, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture->setBackgroundColor(c.backing);
        stage->setFrame(c.frame);
        // Children follow the stage's bounds so they fill the stage whatever its frame.
        for (const auto& child : children)
            child->setFrame(stage->bounds());
        // A null QImage gives no ground, so the target shows nothing behind: black for RGB32,
        // transparent with alpha.
        const QImage ground = c.withPicture ? desktop : QImage();
        QImage groundOnly(target.size(), c.format);
        QImage whole(target.size(), c.format);
        QImage shown(target.size(), c.format);
        // Three composes of one scene: ground alone, the stage opaque, and the stage at 0.4, which
        // must equal 0.4 of the second plus 0.6 of the first.
        stage->setOpacity(0);
        compositor.compose(*root, groundOnly, scale, ground);
        stage->setOpacity(1);
        compositor.compose(*root, whole, scale, ground);
        constexpr double a = 0.4;
        stage->setOpacity(a);
        compositor.compose(*root, shown, scale, ground);
        int worst = 0;
        for (int y = 0; y < shown.height(); y += 7) {
            for (int x = 0; x < shown.width(); x += 7) {
                const QRgb g = whole.pixel(x, y), b = groundOnly.pixel(x, y), s = shown.pixel(x, y);
                const auto channel = [&](int (*part)(QRgb)) {
                    return std::abs(part(s) - static_cast<int>(std::lround(a * part(g) + (1 - a) * part(b))));
                };
                worst = std::max({worst, channel(qRed), channel(qGreen), channel(qBlue), channel(qAlpha)});
            }
        }
        // Every seventh pixel each way is sampled, and up to 2 levels per channel, alpha included,
        // are accepted.
        EXPECT_LE(worst, 2);
    }
}

TEST_F(RasterCompositorTest, ATreeThatShowsNothingDrawsTheSamePictureAgainUntilSomethingShows)
{
    // No picture has been drawn yet, so there is none to repeat.
    EXPECT_FALSE(compositor.wouldDrawOnlyTheGroundAgain(*root, target.size())) << "nothing drawn yet";
    {
        Transaction transaction(clock);
        transaction.setDisableActions(true);
        root->setOpacity(0);
    }
    compose();
    EXPECT_TRUE(compositor.wouldDrawOnlyTheGroundAgain(*root, target.size()));
    // The remembered picture is for one target size; another size must be drawn.
    EXPECT_FALSE(compositor.wouldDrawOnlyTheGroundAgain(*root, QSize(200, 100))) << "another size";
    picture->setBackgroundColor(Qt::blue); // under an invisible root: nothing changes
    EXPECT_TRUE(compositor.wouldDrawOnlyTheGroundAgain(*root, target.size()));
    {
        Transaction transaction(clock);
        transaction.setDisableActions(true);
        root->setOpacity(0.01);
    }
    // A visible root, even at 0.01, shows the tree, so a fresh draw is needed.
    EXPECT_FALSE(compositor.wouldDrawOnlyTheGroundAgain(*root, target.size()));
    compose();
    EXPECT_FALSE(compositor.wouldDrawOnlyTheGroundAgain(*root, target.size())) << "the last picture showed the tree";
}

TEST_F(RasterCompositorTest, NothingBehindIsTransparentWithAlphaAndBlackWithout)
{
    root->setOpacity(0);
    QImage withAlpha(target.size(), QImage::Format_ARGB32_Premultiplied);
    withAlpha.fill(Qt::white);
    // The white fill becomes fully transparent where nothing is drawn.
    compositor.compose(*root, withAlpha, scale);
    EXPECT_EQ(withAlpha.pixelColor(5, 5).alpha(), 0);
    compose();
    // The RGB32 target, filled magenta, comes out black.
    EXPECT_EQ(target.pixelColor(5, 5), QColor(Qt::black));
}

TEST_F(RasterCompositorTest, DimOverTransparencyKeepsPremultipliedAlpha)
{
    picture->setHidden(true);
    dim->setBackgroundColor(Qt::black);
    dim->setOpacity(0.5);
    QImage withAlpha(target.size(), QImage::Format_ARGB32_Premultiplied);
    compositor.compose(*root, withAlpha, scale);
    const QRgb pixel = withAlpha.pixel(100, 100);
    // Half-opaque black over nothing: alpha 0.5·255 ≈ 128 and, premultiplied, colour 0.
    EXPECT_NEAR(qAlpha(pixel), 128, 1);
    EXPECT_EQ(qRed(pixel), 0);
}

TEST_F(RasterCompositorTest, PlayerFramesAreDrawnAtTheirPlacementAndTheLayerTellsThePlayerItsPixels)
{
    auto player = std::make_shared<media::FakeQueuePlayer>();
    auto layer = PlayerLayer::make(clock);
    layer->setContentsScale(scale);
    layer->setVideoGravity(media::VideoGravity::resizeAspect);
    layer->setFrame(root->bounds());
    layer->setPlayer(player);
    // The layer tells the player its size in device pixels, 200x100 points at scale 2 being
    // 400x200, and passes the gravity on.
    EXPECT_EQ(player->outputSize, QSize(400, 200));
    EXPECT_EQ(player->gravity, media::VideoGravity::resizeAspect);
    picture->setBackgroundColor(Qt::black);
    root->sublayers()[0]->addSublayer(layer);
    // A letterboxed frame: a 200×200 picture in the middle.
    auto image = QImage(QSize(200, 200), QImage::Format_RGB32);
    image.fill(QColor(0, 0, 250));
    player->becomeReady();
    // The fake's current frame is shared as const; the cast lets the test set its image and
    // placement directly.
    auto frame = std::const_pointer_cast<media::VideoFrame>(player->currentFrame());
    frame->image = image;
    // Placement is in target pixels: columns 100 to 299 get the frame and the black picture shows
    // on either side.
    frame->placement = QRect(100, 0, 200, 200);
    compose();
    EXPECT_EQ(target.pixelColor(50, 100), QColor(Qt::black));
    EXPECT_EQ(target.pixelColor(200, 100), QColor(0, 0, 250));
    EXPECT_EQ(target.pixelColor(350, 100), QColor(Qt::black));
}

// A video frame under the vignette, tint and dim is drawn and overlaid in one pass; the picture is the one of the
// frame drawn first and overlaid after (as a frame with an alpha channel still is).
TEST_F(RasterCompositorTest, AFrameUnderTheOverlaysIsDrawnAndOverlaidInOnePassAsIfDrawnFirst)
{
    auto video = Layer::make(clock);
    auto player = std::make_shared<media::FakeQueuePlayer>();
    auto layer = PlayerLayer::make(clock);
    layer->setContentsScale(scale);
    layer->setPlayer(player);
    video->setFrame(root->bounds());
    layer->setFrame(root->bounds());
    video->addSublayer(layer);
    root->addSublayer(video); // over the picture, under the overlays
    // Taking the overlays off and adding them again puts them above the video, in the same order.
    for (const auto& overlay : {std::shared_ptr<Layer>(vignette), tint, dim}) {
        overlay->removeFromSuperlayer();
        root->addSublayer(overlay);
    }
    player->becomeReady();
    QImage frame(QSize(400, 200), QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 400, 200);
    gradient.setColorAt(0, QColor(250, 30, 90));
    gradient.setColorAt(1, QColor(20, 240, 160));
    QPainter(&frame).fillRect(frame.rect(), gradient);
    auto shownFrame = std::const_pointer_cast<media::VideoFrame>(player->currentFrame());

    struct Case {
        const char* name;
        double vignette;
        QColor tint;
        double dim;
        double stageOpacity;
        QImage::Format format;
    };
    const Case cases[] = {
        {"all three", 0.45, QColor(58, 21, 0, 64), 0.2, 1.0, QImage::Format_RGB32},
        {"vignette alone", 1.0, QColor(0, 0, 0, 0), 0, 1.0, QImage::Format_RGB32},
        {"tint and dim", 0, QColor(0, 0, 255, 100), 0.5, 1.0, QImage::Format_RGB32},
        {"with alpha", 0.45, QColor(58, 21, 0, 64), 0.2, 1.0, QImage::Format_ARGB32_Premultiplied},
        {"see-through", 0.45, QColor(58, 21, 0, 64), 0.2, 0.6, QImage::Format_RGB32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setVignette(c.vignette);
        tint->setBackgroundColor(c.tint);
        dim->setBackgroundColor(Qt::black);
        dim->setOpacity(c.dim);
        // Cases cover the overlays alone and together, a target with alpha, and the stage at 0.6
        // opacity.
        root->setOpacity(c.stageOpacity);
        QImage inOnePass(target.size(), c.format);
        shownFrame->image = frame;
        compositor.compose(*root, inOnePass, scale);
        QImage drawnFirst(target.size(), c.format);
        // The same pixels in a format with alpha, which is drawn first and overlaid after; both
        // results must match exactly.
        shownFrame->image = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied); // drawn, then overlaid
        compositor.compose(*root, drawnFirst, scale);
        EXPECT_EQ(inOnePass, drawnFirst);
        // Both images are 400x200, so this compares the same corner, where the overlays must have
        // changed the frame.
        EXPECT_NE(inOnePass.pixel(0, 0), frame.pixel(0, 0)); // the overlays are there
    }
    // The layer still spans 200x100 points, so the size it tells the player stays 400x200.
    EXPECT_EQ(player->outputSize, QSize(400, 200));
}

// The vignette and the tint stay as they are for a screen: they are folded into one layer once. The dim layer's
// idle fade is applied over that layer while it runs, so that the fade shows as computed and nothing is folded
// again.
TEST_F(RasterCompositorTest, SteadyOverlaysAreFoldedOnceAndAnIdleDimFadesOverThem)
{
    setVignette(0.45);
    const QColor tintColour(58, 21, 0, 64);
    tint->setBackgroundColor(tintColour);
    const double tintAlpha = 64 / 255.0;
    dim->setBackgroundColor(Qt::black);
    dim->setOpacity(0);
    // With the dim at 0 this centre colour is the base for the fade checks.
    const QColor unfaded = compose();
    for (int i = 0; i < 3; ++i)
        compose();
    // Four composes with unchanged vignette and tint fold them only once.
    EXPECT_EQ(compositor.overlayFolds(), 1);

    {
        Transaction transaction(clock);
        // An animated change: the dim's presented opacity moves from 0 to 0.6 over 1.4 on the
        // manual clock.
        transaction.setAnimationDuration(1.4);
        dim->setOpacity(0.6);
    }
    const auto expectDimmed = [&](const QColor& shown) {
        // The black dim scales the undimmed colour by 1 − d for the opacity presented now.
        const double d = dim->presentationOpacity();
        EXPECT_NEAR(shown.red(), unfaded.red() * (1 - d), 1.5) << d;
        EXPECT_NEAR(shown.green(), unfaded.green() * (1 - d), 1.5) << d;
        EXPECT_NEAR(shown.blue(), unfaded.blue() * (1 - d), 1.5) << d;
    };
    // Three steps of 0.35 reach 1.05 of the 1.4, still inside the fade.
    for (int step = 0; step < 3; ++step) {
        clock.advance(0.35);
        expectDimmed(compose());
    }
    EXPECT_GT(dim->presentationOpacity(), 0.3);
    EXPECT_LT(dim->presentationOpacity(), 0.6);
    // At the centre only the tint applies: 200·191/255 + 58·64/255 ≈ 164.4.
    EXPECT_NEAR(unfaded.red(), 200 * (1 - tintAlpha) + 58 * tintAlpha, 1.5); // the centre: no vignette
    // The running fade folded nothing new.
    EXPECT_EQ(compositor.overlayFolds(), 1);
    // Once the fade is over the dim stays as it is: it is folded with the others, once.
    clock.advance(0.35);
    // At 1.4 the fade has ended exactly on its target opacity.
    EXPECT_DOUBLE_EQ(dim->presentationOpacity(), 0.6);
    expectDimmed(compose());
    compose();
    // The first compose after the fade folds once more, now with the dim, and the second reuses
    // that fold.
    EXPECT_EQ(compositor.overlayFolds(), 2);
}

} // namespace
} // namespace dp
