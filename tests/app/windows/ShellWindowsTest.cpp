// The program's windows as the window system sees them: sizes, titles, hints, the remembered frame, the QML tree
// released on close, the progress updates tied to the dashboard being open, and the introduction's "Get Started".
#include "app/QtShellWindows.h"
#include "tests/support/ScreenProbe.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/XInput.h"
#include "tests/ui/support/DashboardFakes.h"
#include "tests/ui/support/QuickScene.h"

#include <QApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

using namespace dp;
using namespace dp::test;

namespace {

// Each test builds fresh fakes and a QtShellWindows wired to them; the frames the windows keep
// land in the fake defaults and their timers in the fake scheduler, which the tests read and
// advance.
struct Windows : ::testing::Test {
    DashboardFakes fakes;
    QtShellWindows windows{QtShellWindows::Services{fakes.fixture.fakes.defaults, fakes.fixture.fakes.scheduler,
                                                    fakes.fixture.fakes.log,
                                                    *fakes.controller, *fakes.fixture.library, fakes.router,
                                                    *fakes.presets, *fakes.gallery,
                                                    *fakes.thumbnails}};
    // Hooks handed to every window the tests make, built from a null pointer and the fake shell.
    ShellHooks hooks{nullptr, &fakes.shell};

    // The top-level widget the window manager sees, and the Qt Quick view inside it.
    static QWidget* host(ShellWindow* window)
    {
        // Matches a visible top-level widget that has a child widget and the window's title; it
        // also needs some window of the application to be active, so it yields nullptr until focus
        // arrives.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->findChild<QWidget*>() &&
                QApplication::activeWindow() != nullptr && widget->windowTitle() == window->title())
                return widget;
        return nullptr;
    }
    static QQuickView* view(ShellWindow* window)
    {
        // The Quick view is looked for among the child windows of the host's native window, not
        // among its child widgets.
        QWidget* top = host(window);
        if (!top)
            return nullptr;
        for (QWindow* child : top->windowHandle()->findChildren<QWindow*>())
            if (auto* quick = qobject_cast<QQuickView*>(child))
                return quick;
        return nullptr;
    }
    // Progress updates are the scheduler timers with a 0.5 second interval; timers with any other
    // interval are not counted.
    int progressTimers() const
    {
        int n = 0;
        for (const auto& timer : fakes.fixture.fakes.scheduler.activeTimers())
            n += timer.interval == 0.5;
        return n;
    }
    // The dashboard frame stored in the fake defaults, or an empty string when none is stored.
    QString keptFrame() const
    {
        return fakes.fixture.fakes.defaults.stringValue(QtShellWindows::dashboardFrameKey).value_or(QString());
    }
    // Moves and sizes a top-level window from outside the program, as the window system does when the user drags
    // it, and waits until the program has heard of it.
    static bool moveOnScreen(QWidget* top, QRect frame)
    {
        // A separate connection makes the request come from outside Qt, as it would from the
        // window manager.
        xcb_connection_t* connection = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
        const uint32_t values[] = {uint32_t(frame.x()), uint32_t(frame.y()), uint32_t(frame.width()),
                                   uint32_t(frame.height())};
        xcb_configure_window(connection, xcb_window_t(top->winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        // Waiting for this reply is a round trip, so the server has handled the configure request
        // before the connection closes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        xcb_disconnect(connection);
        // Succeeds only once Qt has heard of the new geometry.
        return waitUntil([&] { return top->geometry() == frame; });
    }
    // Delivers the objects queued by deleteLater, then handles whatever else is pending.
    static void letDeletionsRun()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(Windows, TheDashboardIsCentredBlackAndShowsTheRootView)
{
    ShellWindow* dashboard = windows.makeDashboard(hooks);
    dashboard->present();
    ASSERT_TRUE(waitUntil([&] { return view(dashboard) && view(dashboard)->isExposed(); }, 10000));
    QWidget* top = host(dashboard);
    EXPECT_EQ(top->windowTitle(), QString("Driftpane"));
    QQuickView* content = view(dashboard);
    // Content opens at the default 1080 × 700, and its minimum must not exceed 860 × 560.
    EXPECT_EQ(content->size(), QSize(1080, 700));
    EXPECT_EQ(content->minimumSize().expandedTo(QSize(860, 560)), QSize(860, 560));
    // The host's minimum is taller than 560 by whatever the host adds above the 700 pixels of
    // content.
    EXPECT_EQ(top->minimumSize(), QSize(860, 560 + top->height() - 700)) << "the menu bar's strip added";
    // Centred horizontally on the 1600 × 1000 display, whose centre x is (0 + 1599) / 2 = 799.
    EXPECT_EQ(top->geometry().center().x(), QRect(0, 0, 1600, 1000).center().x()) << "centred on first open";

    // The sidebar is there, on black.
    const QPoint origin = content->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(waitUntil([&] {
        // At (100, 20) inside the content, the translucent sidebar colour is composited over
        // black, within 2 per channel.
        return isCloseTo(screenPixel(origin + QPoint(100, 20)), over(QColor::fromRgbF(0.12, 0.12, 0.14, 0.72), Qt::black), 2);
    }));
    EXPECT_TRUE(dashboard->isActive());
    dashboard->close();
}

TEST_F(Windows, ClosingReleasesTheViewAndStopsTheProgressUpdatesAndAReopenedOneStartsOne)
{
    EXPECT_EQ(progressTimers(), 0);
    ShellWindow* dashboard = windows.makeDashboard(hooks);
    dashboard->present();
    ASSERT_TRUE(waitUntil([&] { return view(dashboard) && view(dashboard)->isExposed(); }, 10000));
    // Presenting starts exactly one progress timer.
    EXPECT_EQ(progressTimers(), 1);
    QPointer<QQuickItem> root = view(dashboard)->rootObject();
    ASSERT_FALSE(root.isNull());
    QPointer<ShellWindow> window = dashboard;
    QSignalSpy closing(dashboard, &ShellWindow::willClose);

    dashboard->close();
    // Closing emits willClose once and stops the timer straight away, before any deferred deletion
    // runs.
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(progressTimers(), 0);
    // The window and its QML root are gone only after the deferred deletions run.
    letDeletionsRun();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(root.isNull()) << "the QML tree goes with the window";

    ShellWindow* again = windows.makeDashboard(hooks);
    again->present();
    // Reopening must not leave the closed window's timer running beside the new one.
    EXPECT_EQ(progressTimers(), 1) << "exactly one timer after reopening";
    again->close();
    letDeletionsRun();
}

TEST_F(Windows, TheDashboardsFrameIsRememberedAndPutBackOnAScreen)
{
    ShellWindow* first = windows.makeDashboard(hooks);
    first->present();
    ASSERT_TRUE(waitUntil([&] { return host(first) != nullptr; }, 10000));
    // Resized from within Qt; the stored text is checked right after closing.
    host(first)->setGeometry(QRect(40, 60, 900, 600));
    ASSERT_TRUE(waitUntil([&] { return host(first)->geometry() == QRect(40, 60, 900, 600); }));
    first->close();
    EXPECT_EQ(fakes.fixture.fakes.defaults.stringValue(QtShellWindows::dashboardFrameKey), QString("40 60 900 600"));
    letDeletionsRun();

    ShellWindow* second = windows.makeDashboard(hooks);
    second->present();
    ASSERT_TRUE(waitUntil([&] { return host(second) != nullptr; }, 10000));
    EXPECT_EQ(host(second)->geometry(), QRect(40, 60, 900, 600));
    second->close();
    letDeletionsRun();

    // A frame off the 1600 × 1000 display is replaced by a centred one of the same size: (1600 −
    // 900) / 2 = 350 and (1000 − 600) / 2 = 200.
    fakes.fixture.fakes.defaults.setString(QtShellWindows::dashboardFrameKey, "4000 3000 900 600");
    ShellWindow* third = windows.makeDashboard(hooks);
    third->present();
    ASSERT_TRUE(waitUntil([&] { return host(third) != nullptr; }, 10000));
    EXPECT_EQ(host(third)->geometry(), QRect(350, 200, 900, 600)) << "a frame off every screen comes back";
    third->close();
    letDeletionsRun();
}

TEST_F(Windows, TheDashboardsFrameIsKeptOnceAMoveOrResizeSettlesAndWhenTheWindowGoesWithoutClosing)
{
    ManualScheduler& clock = fakes.fixture.fakes.scheduler;
    ShellWindow* dashboard = windows.makeDashboard(hooks);
    dashboard->present();
    ASSERT_TRUE(waitUntil([&] { return host(dashboard) != nullptr && host(dashboard)->windowHandle()->isExposed(); }, 10000));
    QWidget* top = host(dashboard);
    // Lets any save due from opening happen first, so the baseline has settled.
    clock.advance(5);
    const QString opened = keptFrame();

    ASSERT_TRUE(moveOnScreen(top, QRect(40, 60, 900, 600)));
    // 0.4 seconds after the move nothing new is stored; by 0.6 seconds the new frame is.
    clock.advance(0.4);
    EXPECT_EQ(keptFrame(), opened) << "still moving";
    clock.advance(0.2);
    EXPECT_EQ(keptFrame(), QString("40 60 900 600")) << "kept once it has settled";

    // Each step of a drag starts the wait again.
    ASSERT_TRUE(moveOnScreen(top, QRect(80, 90, 900, 600)));
    clock.advance(0.3);
    // The second move comes 0.3 seconds after the first and starts the wait again, so the frame is
    // stored only once 0.6 seconds have passed since the last move.
    ASSERT_TRUE(moveOnScreen(top, QRect(120, 120, 1000, 640)));
    clock.advance(0.3);
    EXPECT_EQ(keptFrame(), QString("40 60 900 600"));
    clock.advance(0.3);
    EXPECT_EQ(keptFrame(), QString("120 120 1000 640"));

    // The program quits with the window open: the window goes without being closed, and its last frame is kept.
    ASSERT_TRUE(moveOnScreen(top, QRect(200, 150, 950, 620)));
    // Deleting the window without closing it stores its frame straight away, with no clock
    // advance.
    delete dashboard;
    EXPECT_EQ(keptFrame(), QString("200 150 950 620"));
    // Runs out any wait still pending from the last move after the window is gone.
    clock.advance(1);
    letDeletionsRun();
}

TEST_F(Windows, TheIntroductionHasItsOwnSizeNoTitleAndNoMinimiseButton)
{
    QTemporaryDir folder;
    const QString page = folder.filePath("Introduction.qml");
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The page is a #203040 rectangle holding a white 120 × 40 button at (200, 480) whose
        // click emits finished.
        file.write(R"(
            import QtQuick
            Rectangle {
                signal finished()
                color: "#203040"
                Rectangle {
                    x: 200; y: 480; width: 120; height: 40; color: "white"
                    MouseArea { anchors.fill: parent; onClicked: finished() }
                }
            })");
    }
    windows.onboardingSource = QUrl::fromLocalFile(page);
    ShellWindow* introduction = windows.makeOnboarding(hooks);
    QSignalSpy finished(introduction, &ShellWindow::finished);
    introduction->present();
    QWidget* top = nullptr;
    // The introduction is recognised by its fixed 520 × 560 size, since it has no title to match.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->size() == QSize(520, 560))
                top = widget;
        return top && top->windowHandle()->isExposed();
    }, 10000));
    EXPECT_TRUE(introduction->title().isEmpty());
    EXPECT_EQ(top->minimumSize(), QSize(520, 560));
    // Equal minimum and maximum sizes leave nothing to resize.
    EXPECT_EQ(top->maximumSize(), QSize(520, 560)) << "not resizable";
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(top->windowFlags() & Qt::WindowCloseButtonHint);

    const QPoint origin = top->mapToGlobal(QPoint(0, 0));
    // The pixel at (10, 10) must show the page's colour within 2 per channel, which shows the page
    // is drawn.
    EXPECT_TRUE(waitUntil([&] { return isCloseTo(screenPixel(origin + QPoint(10, 10)), QColor(0x20, 0x30, 0x40), 2); }));
    // The button's centre is (200 + 120 / 2, 480 + 40 / 2) = (260, 500), and the click is sent
    // through the X server.
    ASSERT_TRUE(click(qEnvironmentVariable("DISPLAY"), origin + QPoint(260, 500)));
    EXPECT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    introduction->close();
    letDeletionsRun();
}
