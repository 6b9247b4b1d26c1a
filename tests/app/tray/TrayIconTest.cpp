/*
 * Starts trayer as a tray host on the test display, launches the app delegate and checks through
 * the X server that Qt's tray window ends up inside trayer's panel and draws a symbol. Embedding
 * is shown by walking up the window tree to the top-level window and reading its _NET_WM_PID.
 * Clicks go through xdotool at the icon's centre: both mouse buttons must open the context menu
 * with the idle texts, and choosing Open Driftpane must open the dashboard and close the menu.
 */
#include "app/AppDelegate.h"
#include "app/StatusBarController.h"
#include "tests/app/AppServicesFixture.h"
#include "tests/app/StatusMenuTexts.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace dp;

namespace {

// trayer on the test's display, stopped when this goes.
class TrayHost {
public:
    // Error output is forwarded so trayer's messages reach the test log; the panel sits top right,
    // 32 pixels high, as wide as its icons request.
    TrayHost()
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request",
                                                  "--height", "32", "--SetDockType", "true"});
        process_.waitForStarted(5000);
    }
    // Asks trayer to stop, kills it if it has not quit within 3 seconds, then waits again for the
    // killed process to finish.
    ~TrayHost()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }
    // Compared with the _NET_WM_PID of the window that holds the icon.
    qint64 pid() const { return process_.processId(); }

private:
    QProcess process_;
};

// Qt's own X connection, so these queries go to the same server the application uses.
xcb_connection_t* connection()
{
    return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The window under the root that holds `window`.
xcb_window_t topLevelAncestor(xcb_window_t window)
{
    // Climbs one parent per round trip until the parent is the root; a failed query gives
    // XCB_WINDOW_NONE.
    for (;;) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection(), xcb_query_tree(connection(), window), nullptr);
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        // XCB replies are allocated with malloc and must be freed by the caller.
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return window;
        window = parent;
    }
}

std::optional<quint32> windowPid(xcb_window_t window)
{
    const QByteArray name("_NET_WM_PID");
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 1, name.size(), name.constData()), nullptr);
    if (!atom)
        return std::nullopt;
    // Reads a single 32-bit CARDINAL; only a 4-byte value sets the result, and anything else
    // leaves it empty.
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection(), xcb_get_property(connection(), 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    free(atom);
    std::optional<quint32> pid;
    if (property && xcb_get_property_value_length(property) == 4)
        pid = *static_cast<const quint32*>(xcb_get_property_value(property));
    free(property);
    return pid;
}

// Viewable means mapped with every ancestor mapped, so an icon inside an unmapped holder does not
// count.
bool isViewable(xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        connection(), xcb_get_window_attributes(connection(), window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// Where a window is on the screen, asked of the server: Qt does not follow a window the tray reparents.
QRect screenGeometry(xcb_window_t window)
{
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr);
    if (!geometry)
        return QRect();
    // The geometry reply gives the size but a position relative to the parent, so the origin is
    // translated into root coordinates.
    const QSize size(geometry->width, geometry->height);
    const xcb_window_t root = geometry->root;
    free(geometry);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection(), xcb_translate_coordinates(connection(), window, root, 0, 0), nullptr);
    if (!origin)
        return QRect();
    const QRect rect(QPoint(origin->dst_x, origin->dst_y), size);
    free(origin);
    return rect;
}

// The window Qt docks into the tray for an icon.
QWidget* trayIconWindow()
{
    // The tray window is found by its class name among the top-level widgets.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0)
            return widget;
    return nullptr;
}

void xdotool(const QStringList& arguments)
{
    // A failing command ends only this helper, because ASSERT returns from the function it is in;
    // the calling test goes on with the failure recorded.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << qPrintable(arguments.join(' '));
}

void click(QPoint at, int button)
{
    // Button numbers follow X: 1 is the left button and 3 the right.
    xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", QString::number(button)});
}

} // namespace

TEST(TrayIcon, DocksInTheTrayHostAndOpensItsMenu)
{
    TrayHost host;
    ASSERT_TRUE(test::waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 10000))
        << "trayer did not take the tray selection";

    test::FakeAppServices services;
    // Launched as a login item, with onboarding already marked as done.
    services.launchedAsLoginItem = true;
    services.fixture.fakes.defaults.setBool(AppDelegate::onboardingKey, true);
    AppDelegate delegate(services);
    delegate.applicationDidFinishLaunching();

    QSystemTrayIcon* icon = services.statusBar().statusItem();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    ASSERT_TRUE(test::waitUntil(
        [] {
            QWidget* window = trayIconWindow();
            // Counted as embedded once the window's top-level ancestor carries a process id and
            // the window itself is viewable.
            return window && windowPid(topLevelAncestor(window->winId())) && isViewable(window->winId());
        },
        10000))
        << "the icon was not embedded";
    const xcb_window_t holder = topLevelAncestor(trayIconWindow()->winId());
    EXPECT_EQ(windowPid(holder), quint32(host.pid())) << "the icon sits in trayer's panel";
    // The symbol is drawn: the icon's square holds more than the panel's own colour. The square is looked up at
    // every try: the panel may still move or size the icon after embedding it, and a loaded machine draws late.
    QRect geometry;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            geometry = screenGeometry(trayIconWindow()->winId());
            if (geometry.isEmpty())
                return false;
            const QImage shot = test::grabScreen(geometry);
            const QRgb background = shot.pixel(0, 0);
            int ink = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    ink += shot.pixel(x, y) != background;
            // More than a tenth of the square must differ from its top-left pixel; in a 32 × 32
            // square that is at least 103 pixels.
            return ink > geometry.width() * geometry.height() / 10;
        },
        20000))
        << "no symbol in the tray";

    // Either button opens the menu, filled at that moment.
    QMenu* menu = icon->contextMenu();
    ASSERT_NE(menu, nullptr);
    // The right button first, then the left.
    for (int button : {3, 1}) {
        SCOPED_TRACE(button);
        click(geometry.center(), button);
        ASSERT_TRUE(test::waitUntil([menu] { return menu->isVisible(); }, 5000));
        EXPECT_EQ(test::menuTexts(*menu), test::idleStatusMenuTexts);
        xdotool({"key", "Escape"});
        ASSERT_TRUE(test::waitUntil([menu] { return !menu->isVisible(); }, 5000));
    }

    // Choosing an item sends the delegate's action.
    click(geometry.center(), 3);
    ASSERT_TRUE(test::waitUntil([menu] { return menu->isVisible(); }, 5000));
    QAction* open = test::menuAction(*menu, QStringLiteral("Open Driftpane"));
    ASSERT_NE(open, nullptr);
    // Clicks the middle of the item, mapped from the menu into screen coordinates.
    click(menu->mapToGlobal(menu->actionGeometry(open).center()), 1);
    EXPECT_TRUE(test::waitUntil([&] { return delegate.dashboardWindow() && !menu->isVisible(); }, 5000));
}
