/*
 * Drives a real X11 desktop window made by the window factory and checks it from the display's
 * side: window properties, screen pixels read back, the picture handed to the draw handler and
 * occlusion reports. Each test makes windows with factory, shows them with orderBack and then
 * polls with waitUntil, because the server and the window's own event handling run asynchronously.
 * Raw windows made by the helpers go into others so that TearDown destroys them. The composited
 * fixtures add a blue root picture and an xcompmgr process that is stopped when the fixture goes.
 */
#include "platform/x11/X11DesktopWindow.h"
#include "tests/platform/x11/window/XcbTestSupport.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <xcb/shape.h>

namespace dp {
namespace {

using namespace x11;

class DesktopWindowTest : public ::testing::Test {
protected:
    // Destroys only the helper windows listed in others; each DesktopWindow is owned by its test's
    // unique_ptr. The flush sends the destroy requests out before the next test starts.
    void TearDown() override
    {
        for (xcb_window_t window : others)
            xcb_destroy_window(connection(), window);
        xcb_flush(connection());
    }

    // Makes a desktop window for a single 1280 by 800 screen at scale 1, fills every draw with
    // colour, and counts draws in *draws when a counter is given. orderBack is what shows the
    // window.
    std::unique_ptr<DesktopWindow> makeShown(QColor colour, int* draws = nullptr)
    {
        auto window = factory.makeWindow(ScreenInfo{1, QRect(0, 0, 1280, 800), 1.0, {}, {}});
        // The colour and the pointer are captured by value, so *draws must outlive the window;
        // tests declare their counter before the window so it is destroyed after it.
        window->setDrawHandler([colour, draws](QImage& target, const QImage&) {
            target.fill(colour);
            if (draws)
                ++*draws;
        });
        window->orderBack();
        return window;
    }

    // One factory serves every window a test makes.
    X11DesktopWindowFactory factory;
    // Windows made with the raw XCB helpers; TearDown destroys them, so a test that fails early
    // still leaves no cover over the next test's screen.
    std::vector<xcb_window_t> others;
};

TEST_F(DesktopWindowTest, TheWindowIsADesktopWindowOnEveryWorkspaceThatLetsClicksThrough)
{
    auto window = makeShown(Qt::red);
    // Exactly one top-level window of the desktop type must exist, so windows from earlier tests
    // must be gone by now.
    const auto found = test::desktopWindows();
    ASSERT_EQ(found.size(), 1u);
    auto* c = connection();
    // _NET_WM_STATE holds a list of atoms; each of the four states must be somewhere in it, in any
    // order.
    const auto states = cardinals(c, requestProperty(c, found[0], atom(c, "_NET_WM_STATE")));
    for (const char* state : {"_NET_WM_STATE_BELOW", "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR",
                              "_NET_WM_STATE_SKIP_PAGER"})
        EXPECT_NE(std::find(states.begin(), states.end(), atom(c, state)), states.end()) << state;
    // 0xFFFFFFFF in _NET_WM_DESKTOP is the EWMH value for all desktops.
    EXPECT_EQ(cardinals(c, requestProperty(c, found[0], atom(c, "_NET_WM_DESKTOP"))),
              std::vector<quint32>{0xFFFFFFFFu});
    // An input shape with no rectangles is an empty input region, so pointer events go to whatever
    // lies under the window.
    const auto input = reply(xcb_shape_get_rectangles_reply(
        c, xcb_shape_get_rectangles(c, found[0], XCB_SHAPE_SK_INPUT), nullptr));
    ASSERT_TRUE(input);
    EXPECT_EQ(input->rectangles_len, 0u);
    // WM_HINTS: the input flag (bit 0 of the flags) set, and the input field false: never focused.
    const auto hints = cardinals(c, requestProperty(c, found[0], XCB_ATOM_WM_HINTS));
    ASSERT_GE(hints.size(), 2u);
    EXPECT_TRUE(hints[0] & 1u);
    EXPECT_EQ(hints[1], 0u);
}

TEST_F(DesktopWindowTest, ItShowsWhatItDrawsAndDrawsOncePerBatchOfRequests)
{
    int draws = 0;
    auto window = makeShown(QColor(10, 200, 30), &draws);
    // The middle pixel of the 1280 by 800 screen shows the fill colour only once the first draw
    // has reached the screen.
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({640, 400}) == QColor(10, 200, 30); }));
    // before is read after the first draws, so only draws caused by the five requests are counted.
    const int before = draws;
    for (int i = 0; i < 5; ++i)
        window->requestUpdate();
    ASSERT_TRUE(test::waitUntil([&] { return draws > before; }));
    // Lets any further queued draw run; if the five requests were not merged into one, draws would
    // end at before + 2 or more.
    QCoreApplication::processEvents();
    EXPECT_EQ(draws, before + 1);
}

TEST_F(DesktopWindowTest, MovingTheFrameRedrawsAtTheNewPlaceAndOrderingOutHidesIt)
{
    auto window = makeShown(QColor(200, 0, 0));
    int resizes = 0;
    window->setResizeHandler([&] { ++resizes; });
    // The resize handler runs during setFrame itself, so resizes is already 1 on the next line,
    // with no waiting.
    window->setFrame(QRect(100, 50, 400, 300), true);
    EXPECT_EQ(window->frame(), QRect(100, 50, 400, 300));
    EXPECT_EQ(resizes, 1);
    // (300,200) lies inside the new frame and (50,20) lies left of x = 100 and above y = 50,
    // outside it, so the window shows only where it now is.
    ASSERT_TRUE(test::waitUntil([&] {
        return test::screenPixel({300, 200}) == QColor(200, 0, 0) && test::screenPixel({50, 20}) != QColor(200, 0, 0);
    }));
    // orderOut hides the window without closing it; close then ends it for good.
    window->orderOut();
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({300, 200}) != QColor(200, 0, 0); }));
    window->close();
    EXPECT_TRUE(window->isClosed());
    window->orderBack(); // does nothing once closed
    // Gives any wrongly queued redraw its chance to run before the pixel is checked.
    QCoreApplication::processEvents();
    EXPECT_NE(test::screenPixel({300, 200}), QColor(200, 0, 0));
}

TEST_F(DesktopWindowTest, WithoutACompositingManagerTheRootPictureIsHandedInAsWhatIsBehind)
{
    // No compositing manager runs in this fixture; the root picture is set before the window is
    // made, so the first picture handed in is already this one.
    const xcb_pixmap_t pixmap = test::setRootPicture(QColor(0, 0, 160));
    QImage behind;
    auto window = factory.makeWindow(ScreenInfo{1, QRect(0, 0, 1280, 800), 1.0, {}, {}});
    window->setDrawHandler([&](QImage& target, const QImage& picture) {
        behind = picture;
        target.fill(Qt::black);
    });
    window->orderBack();
    ASSERT_TRUE(test::waitUntil([&] { return !behind.isNull(); }));
    // The picture covers the whole screen frame given in ScreenInfo.
    EXPECT_EQ(behind.size(), QSize(1280, 800));
    EXPECT_EQ(behind.pixelColor(640, 400), QColor(0, 0, 160));
    // A new desktop picture is picked up and drawn with.
    const xcb_pixmap_t next = test::setRootPicture(QColor(160, 0, 0));
    ASSERT_TRUE(test::waitUntil([&] { return behind.pixelColor(640, 400) == QColor(160, 0, 0); }));
    // next is still the root picture, so clearRootPicture removes the property and frees it;
    // pixmap was already replaced there and only needs freeing.
    test::clearRootPicture(next);
    xcb_free_pixmap(connection(), pixmap);
}

TEST_F(DesktopWindowTest, CoveringTheWholeWindowMakesItInvisibleUntilPartOfItShowsAgain)
{
    auto window = makeShown(Qt::red);
    int changes = 0;
    // changes counts each switch between visible and hidden; calling remove on the token stops the
    // callbacks, as the end of the test checks.
    auto token = window->observeOcclusion([&] { ++changes; });
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({5, 5}) == QColor(Qt::red); }));
    EXPECT_TRUE(window->isVisible());

    // An override-redirect window over the whole screen; it goes into others so TearDown destroys
    // it.
    const xcb_window_t cover = test::makeCoveringWindow(QRect(0, 0, 1280, 800));
    others.push_back(cover);
    ASSERT_TRUE(test::waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(changes, 1);

    // Leaving a 100 pixel strip at the bottom uncovered is enough for the window to count as
    // visible.
    test::moveWindow(cover, QRect(0, 0, 1280, 700));
    ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(changes, 2);

    test::moveWindow(cover, QRect(0, 0, 1280, 800));
    ASSERT_TRUE(test::waitUntil([&] { return !window->isVisible(); }));
    xcb_unmap_window(connection(), cover);
    xcb_flush(connection());
    ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
    // Four switches: covered, partly shown, covered again, shown once the cover is unmapped.
    EXPECT_EQ(changes, 4);

    token->remove();
    // Mapping the cover again hides the window, but the removed observer is not called, so changes
    // stays at 4.
    xcb_map_window(connection(), cover);
    xcb_flush(connection());
    ASSERT_TRUE(test::waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(changes, 4);
}

TEST_F(DesktopWindowTest, AnotherProgramsOpaqueDesktopOverTheWholeWindowHidesItAndIsNamed)
{
    auto window = makeShown(Qt::red);
    int changes = 0;
    auto token = window->observeOcclusion([&] { ++changes; });
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({5, 5}) == QColor(Qt::red); }));
    EXPECT_EQ(window->desktopDrawnOver(), std::nullopt);

    {
        // The other program's desktop lives on its own connection, above every window; leaving the
        // braces destroys it.
        test::OtherProgramsDesktop desktop(QRect(0, 0, 1280, 800));
        ASSERT_NE(desktop.id(), 0u);
        ASSERT_TRUE(test::waitUntil([&] { return window->desktopDrawnOver().has_value(); }));
        EXPECT_EQ(window->desktopDrawnOver(), QStringLiteral("deskicons"));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(changes, 1) << "covered and named in one change";
    }
    ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); }));
    EXPECT_EQ(window->desktopDrawnOver(), std::nullopt);
    EXPECT_EQ(changes, 2);
}

TEST_F(DesktopWindowTest, AWindowShownUnderAnotherProgramsDesktopKnowsItIsHidden)
{
    // The other desktop exists before our window is shown, so the window has to find it without
    // ever seeing it appear.
    test::OtherProgramsDesktop desktop(QRect(0, 0, 1280, 800));
    auto window = makeShown(Qt::red);
    EXPECT_TRUE(test::waitUntil([&] { return window->desktopDrawnOver() == QStringLiteral("deskicons"); }));
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DesktopWindowTest, DesktopsThatLeaveSomethingShowingOrAreOursDoNotHideIt)
{
    auto window = makeShown(Qt::red);
    // A second desktop window of our own over the whole of it (the first goes back below it).
    auto ours = factory.makeWindow(ScreenInfo{2, QRect(0, 0, 1280, 800), 1.0, {}, {}});
    ours->setDrawHandler([](QImage& target, const QImage&) { target.fill(Qt::green); });
    ours->orderBack();
    window->orderBack();
    // Another program's desktop over the top half (one of two screens, say), an ordinary window over the rest.
    test::OtherProgramsDesktop half(QRect(0, 0, 1280, 400));
    // Destroyed by the test itself further down, so it is not put in others.
    const xcb_window_t cover = test::makeCoveringWindow(QRect(0, 400, 1280, 400));
    // Together the half desktop and the cover hide the whole window, yet no single desktop of
    // another program covers all of it, so none is named.
    ASSERT_TRUE(test::waitUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(window->desktopDrawnOver(), std::nullopt) << "the desktop alone leaves half of it showing";

    xcb_destroy_window(connection(), cover);
    xcb_flush(connection());
    ASSERT_TRUE(test::waitUntil([&] { return window->isVisible(); })) << "our own desktop window does not cover it";
    EXPECT_EQ(window->desktopDrawnOver(), std::nullopt);
    // ours sits above window and nothing covers it.
    EXPECT_TRUE(ours->isVisible());
}

// On a blue desktop picture, with xcompmgr started when a test asks for it and stopped after it.
class CompositedDesktopWindowTest : public DesktopWindowTest {
protected:
    // Assertions in SetUp stop the test before its body when the server lacks either extension.
    void SetUp() override
    {
        ASSERT_TRUE(test::hasExtension("Composite"));
        ASSERT_TRUE(test::hasExtension("RENDER"));
        // Blue is the colour read back wherever the desktop picture shows, and the colour blended
        // with in the alpha tests.
        desktop = test::setRootPicture(blue);
    }

    // Clears the root picture before the base class destroys the helper windows; manager is a
    // member, so xcompmgr is stopped only after TearDown, when the fixture object itself is
    // destroyed.
    void TearDown() override
    {
        test::clearRootPicture(desktop);
        DesktopWindowTest::TearDown();
    }

    const QColor blue{0, 0, 255};
    test::CompositingManager manager;
    // The pixmap setRootPicture gave, freed again by clearRootPicture.
    xcb_pixmap_t desktop = 0;
};

// A colour the window draws, and the colour expected on screen once it is blended over the blue
// desktop.
struct Blend {
    const char* name;
    QColor drawn;
    QColor shown;
};

// Lets gtest print a parameter by its name instead of by its bytes.
void PrintTo(const Blend& blend, std::ostream* out)
{
    *out << blend.name;
}

class BlendedDesktopWindowTest : public CompositedDesktopWindowTest, public ::testing::WithParamInterface<Blend> {};

TEST_P(BlendedDesktopWindowTest, MadeUnderACompositingManagerItHasAnAlphaChannelThatIsBlendedWithTheDesktop)
{
    // The compositing manager must run before the window is made for the window to get a 32-bit
    // visual.
    ASSERT_TRUE(manager.start());
    auto window = makeShown(GetParam().drawn);
    const auto found = test::desktopWindows();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(test::visualDepth(found[0]), 32);
    QColor shown;
    EXPECT_TRUE(test::waitUntil([&] {
        shown = test::screenPixel({640, 400});
        // 2 is passed as the allowed difference, leaving room for rounding in the blend.
        return test::isCloseTo(shown, GetParam().shown, 2);
    })) << shown.name().toStdString();
}

// The shown colours follow source-over blending onto blue (0,0,255): for Half, alpha 128 gives red
// 255×128/255 = 128 and blue 255×127/255 = 127; for Quarter, alpha 64 gives red 64 and blue 191.
INSTANTIATE_TEST_SUITE_P(Colours, BlendedDesktopWindowTest,
                         ::testing::Values(Blend{"Opaque", QColor(255, 0, 0), QColor(255, 0, 0)},
                                           Blend{"Half", QColor(255, 0, 0, 128), QColor(128, 0, 127)},
                                           Blend{"Quarter", QColor(255, 0, 0, 64), QColor(64, 0, 191)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompositedDesktopWindowTest, MadeBeforeTheCompositingManagerRunsItStaysOpaqueAndKeepsShowingWhatItDraws)
{
    QColor colour(10, 200, 30);
    // Only 700 pixels high, so y = 750 lies below it on the bare desktop.
    auto window = factory.makeWindow(ScreenInfo{1, QRect(0, 0, 1280, 700), 1.0, {}, {}});
    window->setDrawHandler([&](QImage& target, const QImage&) { target.fill(colour); });
    window->orderBack();
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({640, 400}) == colour; }));

    ASSERT_TRUE(manager.start());
    // The desktop picture below the window shows once the manager has taken the screen over.
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({640, 750}) == blue; }));
    // colour is captured by reference, so changing it and asking for an update checks that the
    // window still redraws after the manager has taken over.
    colour = QColor(200, 30, 10);
    window->requestUpdate();
    EXPECT_TRUE(test::waitUntil([&] { return test::screenPixel({640, 400}) == colour; }));
    const auto found = test::desktopWindows();
    ASSERT_EQ(found.size(), 1u);
    // Depth 24: the visual chosen when the window was made is kept.
    EXPECT_EQ(test::visualDepth(found[0]), 24);
}

TEST_F(CompositedDesktopWindowTest, UnderACompositingManagerOnlyAnOpaqueDesktopOfAnotherProgramHidesIt)
{
    ASSERT_TRUE(manager.start());
    auto window = makeShown(Qt::red);
    ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({640, 400}) == QColor(Qt::red); }));

    {
        // A half see-through desktop with a 32-bit visual; the compositing manager blends it over
        // ours, so the middle pixel stops being red.
        test::OtherProgramsDesktop blended(QRect(0, 0, 1280, 800), true, QByteArray("glassy\0Glassy\0", 14));
        ASSERT_EQ(blended.depth(), 32);
        // Seen by the window once it is: shown by the compositing manager, blended over ours.
        ASSERT_TRUE(test::waitUntil([&] { return test::screenPixel({640, 400}) != QColor(Qt::red); }));
        // Handles the window's pending events before the checks, so the blended desktop has been
        // seen and judged.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->desktopDrawnOver(), std::nullopt);
    }

    // An opaque desktop with the root's 24-bit visual; this one hides the window and is named from
    // its WM_CLASS.
    test::OtherProgramsDesktop opaque(QRect(0, 0, 1280, 800), false, QByteArray("desktop_window\0Caja\0", 20));
    ASSERT_EQ(opaque.depth(), 24);
    ASSERT_TRUE(test::waitUntil([&] { return window->desktopDrawnOver().has_value(); }));
    EXPECT_EQ(window->desktopDrawnOver(), QStringLiteral("Caja"));
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace dp
