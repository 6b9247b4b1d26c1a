#include "tests/ui/gallery/PreviewFixture.h"

#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "ui/gallery/PlayerLayerView.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

namespace dp {
namespace {

using test::ClipSpec;

const QColor kWindowColour(0, 150, 0);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

QString clip(ClipSpec::Picture picture, QColor colour = QColor(200, 40, 40))
{
    ClipSpec spec;
    spec.picture = picture;
    spec.colour = colour;
    spec.size = QSize(160, 90);
    spec.seconds = 2;
    return test::clipPath(spec);
}

// A window of the software scene graph on the private display with one view in it, 100 points from its corner.
class PlayerLayerViewTest : public ::testing::Test, public test::PreviewFixture {
protected:
    PlayerLayerViewTest()
    {
        window.setColor(kWindowColour);
        window.setGeometry(0, 0, 640, 640);
        view = new PlayerLayerView(window.contentItem());
        view->setPosition(QPointF(100, 100));
        QObject::connect(&window, &QQuickWindow::frameSwapped, &context, [this] { ++framesDrawn; });
        window.show();
    }

    // The colour on screen at a point of the view (which may lie outside it).
    QColor at(QPointF point) const { return test::screenPixel(window.mapToGlobal(view->mapToScene(point)).toPoint()); }
    QImage grabView() const
    {
        return test::grabScreen(QRect(window.mapToGlobal(view->mapToScene(QPointF(0, 0))).toPoint(),
                                      view->size().toSize()));
    }

    struct Probe {
        QPointF point;
        QColor colour;
    };
    bool shows(const std::vector<Probe>& probes) const
    {
        for (const Probe& probe : probes)
            if (!test::isCloseTo(at(probe.point), probe.colour, 48))
                return false;
        return true;
    }
    std::string describe(const std::vector<Probe>& probes) const
    {
        std::string text;
        for (const Probe& probe : probes)
            text += QStringLiteral("(%1,%2) %3 want %4; ")
                        .arg(probe.point.x())
                        .arg(probe.point.y())
                        .arg(at(probe.point).name(), probe.colour.name())
                        .toStdString();
        return text;
    }
    void waitForNextFrame()
    {
        const int before = framesDrawn;
        ASSERT_TRUE(test::waitUntil([&] { return framesDrawn > before; }));
    }

    QQuickWindow window;
    PlayerLayerView* view = nullptr; // the window's
    int framesDrawn = 0;
};

TEST_F(PlayerLayerViewTest, TheVideoFillsTheViewOverBlackCroppedToItsBounds)
{
    const struct {
        const char* what;
        ClipSpec::Picture picture;
        QSizeF size;
        PlayerLayerView::Gravity gravity;
        std::vector<Probe> probes;
        qreal radius = 0;
    } cases[] = {
        // The red quarter stays at the top left: the picture is neither turned nor mirrored, and covers the view.
        {"quadrants, wide", ClipSpec::Picture::quadrants, QSizeF(400, 100), PlayerLayerView::Gravity::ResizeAspectFill,
         {{{6, 6}, kRed}, {{190, 40}, kRed}, {{210, 40}, kBlue}, {{190, 60}, kBlue}, {{394, 94}, kBlue}}},
        {"quadrants, tall", ClipSpec::Picture::quadrants, QSizeF(100, 400), PlayerLayerView::Gravity::ResizeAspectFill,
         {{{6, 6}, kRed}, {{40, 190}, kRed}, {{60, 190}, kBlue}, {{40, 210}, kBlue}, {{94, 394}, kBlue}}},
        // The middle square (half the picture's height) keeps its shape: filling a wide view it is cut at the
        // top and bottom, filling a tall one at the sides. Stretched, it would be flat or thin.
        {"square, wide", ClipSpec::Picture::square, QSizeF(400, 100), PlayerLayerView::Gravity::ResizeAspectFill,
         {{{200, 4}, kWhite}, {{200, 96}, kWhite}, {{155, 50}, kWhite}, {{245, 50}, kWhite}, {{130, 50}, kBlack},
          {{270, 50}, kBlack}}},
        {"square, tall", ClipSpec::Picture::square, QSizeF(100, 400), PlayerLayerView::Gravity::ResizeAspectFill,
         {{{4, 200}, kWhite}, {{96, 200}, kWhite}, {{50, 110}, kWhite}, {{50, 285}, kWhite}, {{50, 85}, kBlack},
          {{50, 310}, kBlack}}},
        // Fitted instead: black bars at the sides of a wide view.
        {"quadrants, wide, fitted", ClipSpec::Picture::quadrants, QSizeF(400, 100),
         PlayerLayerView::Gravity::ResizeAspect,
         {{{100, 50}, kBlack}, {{300, 50}, kBlack}, {{120, 6}, kRed}, {{280, 94}, kBlue}}},
        // With rounded corners: the picture and the black are cut to them.
        {"quadrants, wide, rounded", ClipSpec::Picture::quadrants, QSizeF(400, 100),
         PlayerLayerView::Gravity::ResizeAspectFill,
         {{{1, 1}, kWindowColour}, {{6, 6}, kRed}, {{190, 40}, kRed}, {{210, 60}, kBlue}, {{394, 94}, kBlue},
          {{399, 99}, kWindowColour}},
         12},
        {"quadrants, wide, fitted, rounded", ClipSpec::Picture::quadrants, QSizeF(400, 100),
         PlayerLayerView::Gravity::ResizeAspect,
         {{{1, 1}, kWindowColour}, {{6, 50}, kBlack}, {{100, 50}, kBlack}, {{120, 6}, kRed}, {{398, 99}, kWindowColour}},
         12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto preview = makePreview(clip(c.picture));
        view->setSize(c.size);
        view->setGravity(c.gravity);
        view->setRadius(c.radius);
        view->setPlayer(preview.get());
        std::vector<Probe> probes = c.probes;
        // Nothing is drawn outside the view.
        const double w = c.size.width();
        const double h = c.size.height();
        for (const QPointF outside : {QPointF(-3, h / 2), QPointF(w + 3, h / 2), QPointF(w / 2, -3), QPointF(w / 2, h + 3)})
            probes.push_back({outside, kWindowColour});
        EXPECT_TRUE(test::waitUntil([&] { return shows(probes); })) << describe(probes);
        preview->stop();
    }
}

TEST_F(PlayerLayerViewTest, AResizedViewShowsTheVideoAtItsNewSizeInTheVeryNextFrame)
{
    auto preview = makePreview(clip(ClipSpec::Picture::quadrants));
    view->setSize(QSizeF(200, 140));
    view->setPlayer(preview.get());
    const std::vector<Probe> before = {{{90, 60}, kRed}, {{110, 80}, kBlue}, {{190, 130}, kBlue},
                                       {{140, 95}, kBlue}, {{250, 180}, kWindowColour}};
    ASSERT_TRUE(test::waitUntil([&] { return shows(before); })) << describe(before);

    view->setSize(QSizeF(300, 210));
    waitForNextFrame();
    const std::vector<Probe> after = {{{140, 95}, kRed}, {{160, 115}, kBlue}, {{250, 180}, kBlue},
                                      {{294, 204}, kBlue}, {{303, 105}, kWindowColour}};
    EXPECT_TRUE(shows(after)) << describe(after);

    view->setSize(QSizeF(200, 140));
    waitForNextFrame();
    EXPECT_TRUE(shows(before)) << describe(before);
    preview->stop();
}

TEST_F(PlayerLayerViewTest, HandingTheSamePreviewAgainKeepsItAttachedAndAnotherSwapsTheVideo)
{
    auto counting = makePreview(counterClip(2));
    auto yellow = makePreview(clip(ClipSpec::Picture::solid, QColor(230, 220, 30)));
    view->setSize(QSizeF(320, 64));
    view->setPlayer(counting.get());
    // Black reads as 0 too: the first picture must have come before the screen is read.
    ASSERT_TRUE(test::waitUntil([&] { return counting->currentFrame() != nullptr; }));
    ASSERT_TRUE(test::waitUntil([&] { return test::readCounter(grabView()) == 0; }));

    view->setPlayer(counting.get());
    window.update();
    waitForNextFrame();
    EXPECT_EQ(test::readCounter(grabView()), 0) << "the picture stays";
    clockTo(1 / 30.0 + 1e-4);
    EXPECT_TRUE(test::waitUntil([&] { return test::readCounter(grabView()) == 1; })) << "and the frames keep coming";

    view->setPlayer(yellow.get());
    EXPECT_TRUE(test::waitUntil([&] { return test::isCloseTo(at({160, 32}), QColor(230, 220, 30), 24); }));
    view->setPlayer(counting.get());
    EXPECT_TRUE(test::waitUntil([&] { return test::readCounter(grabView()) == 1; }));

    // A stopped preview leaves black, and so does one that is dropped.
    counting->stop();
    EXPECT_TRUE(test::waitUntil([&] { return shows({{{160, 32}, kBlack}, {{10, 10}, kBlack}}); }));
    view->setPlayer(yellow.get());
    ASSERT_TRUE(test::waitUntil([&] { return test::isCloseTo(at({160, 32}), QColor(230, 220, 30), 24); }));
    yellow.reset();
    EXPECT_EQ(view->player(), nullptr);
    EXPECT_TRUE(test::waitUntil([&] { return shows({{{160, 32}, kBlack}, {{10, 10}, kBlack}}); }));
}

} // namespace
} // namespace dp
