/*
 * Checks the menu bar that the delegate builds at launch: the titles, order, separators and
 * shortcuts of its five menus, and that triggering an item reaches the wallpaper controller, the
 * router, the dashboard window and the other apps' windows held by the fake services. Each test
 * starts from a Launched fixture, which marks onboarding done, finishes launching and settles the
 * fakes, so the dashboard window and the main menu exist before any item is looked up. The Window
 * and Edit tests emit aboutToShow by hand to run the refresh that these menus do just before they
 * open.
 */
#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "tests/app/AppServicesFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// The member order matters: delegate is built from services, so services must be declared first
// and is constructed first.
struct Launched {
    test::FakeAppServices services;
    AppDelegate delegate{services};
    Launched()
    {
        // Set before applicationDidFinishLaunching so that the launch reads it.
        services.fixture.fakes.defaults.setBool(AppDelegate::onboardingKey, true);
        delegate.applicationDidFinishLaunching();
        // Lets the fakes finish the work that launch queued, so the dashboard window and menu are
        // in place before any test reads them.
        services.fixture.settle();
    }
    MainMenu& menu() { return *delegate.mainMenu(); }
    QAction* item(const char* menu, const char* title) { return this->menu().item(menu, title); }
    // Precondition: a dashboard window is open, and it was made by the fake shell-window factory,
    // which the static_cast relies on.
    test::FakeShellWindow& dashboard() { return *static_cast<test::FakeShellWindow*>(delegate.dashboardWindow()); }
};

// Each menu's items as "title\tshortcut", separators as "-".
QStringList describe(const QMenu& menu)
{
    QStringList items;
    // PortableText keeps shortcuts in the "Ctrl+," form on every platform. An item without a
    // shortcut gives an empty sequence, so its entry ends in a bare tab, as in "Show All\t".
    for (const QAction* action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : action->text() + QLatin1Char('\t') +
                                              action->shortcut().toString(QKeySequence::PortableText));
    return items;
}

} // namespace

TEST(MainMenu, HasTheFiveMenusWithTheirItemsAndShortcuts)
{
    Launched app;
    const QList<QMenu*>& menus = app.menu().menus();
    // ASSERT rather than EXPECT, so the loop below, which indexes menus 0 to 4, never reads past
    // the end.
    ASSERT_EQ(menus.size(), 5);
    const struct {
        const char* title;
        QStringList items;
    } expected[] = {
        {"Driftpane",
         {"About Driftpane\t", "-", "Settings…\tCtrl+,", "-", "Hide Driftpane\tCtrl+H", "Hide Others\tCtrl+Alt+H",
          "Show All\t", "-", "Quit Driftpane\tCtrl+Q"}},
        {"File", {"Open Video…\tCtrl+O", "-", "Close Window\tCtrl+W"}},
        {"Edit",
         {"Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "-", "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V",
          "Select All\tCtrl+A"}},
        {"Wallpaper",
         {"Pause Wallpaper\tCtrl+P", "Turn Off\tCtrl+.", "-", "Next in Playlist\tCtrl+]",
          "Previous in Playlist\tCtrl+[", "-", "Mute Sound\tCtrl+Shift+M"}},
        {"Window", {"Minimize\tCtrl+M", "Zoom\t", "-", "Driftpane\tCtrl+0"}},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menus[i]->title(), QString(expected[i].title));
        EXPECT_EQ(describe(*menus[i]), expected[i].items) << expected[i].title;
    }
    // Each shortcut action must fire application-wide, not only while some particular widget has
    // focus.
    for (QAction* action : app.menu().shortcutActions())
        EXPECT_EQ(action->shortcutContext(), Qt::ApplicationShortcut) << action->text().toStdString();
}

TEST(MainMenu, ItemsSendTheDelegatesActions)
{
    Launched app;
    auto& c = app.services.controller();
    // A running wallpaper gives Pause something to toggle.
    app.delegate.openVideos({app.services.fixture.fakes.writeFile("videos/a.mp4")});
    app.services.fixture.settle();
    ASSERT_TRUE(c.isRunning());

    app.item("Wallpaper", "Pause Wallpaper")->trigger();
    EXPECT_FALSE(c.isRunning());
    app.item("Wallpaper", "Pause Wallpaper")->trigger();
    EXPECT_TRUE(c.isRunning()) << "the same item resumes";
    const bool muted = c.isMuted();
    app.item("Wallpaper", "Mute Sound")->trigger();
    // Compared against the value read just before, so the check holds whatever mute state the
    // controller starts in.
    EXPECT_EQ(c.isMuted(), !muted);

    app.item("Driftpane", "Settings…")->trigger();
    EXPECT_EQ(app.services.router().section(), SidebarSection::settings);
    // The count includes the presentation at launch, so Settings… adds one more.
    EXPECT_EQ(app.dashboard().presented, 2);

    app.item("Wallpaper", "Turn Off")->trigger();
    EXPECT_FALSE(c.isActive());
}

TEST(MainMenu, WindowItemsActOnTheKeyWindow)
{
    Launched app;
    auto& dashboard = app.dashboard();
    app.item("Window", "Minimize")->trigger();
    EXPECT_TRUE(dashboard.minimized);
    app.item("Window", "Driftpane")->trigger();
    EXPECT_FALSE(dashboard.minimized) << "the dashboard comes back";
    app.item("Window", "Zoom")->trigger();
    EXPECT_TRUE(dashboard.zoomed);

    // The window menu lists the open windows below its own items.
    QMenu* windowMenu = app.menu().windowMenu();
    // Runs the refresh that appends the open windows. Without it, the menu holds only its own four
    // entries.
    emit windowMenu->aboutToShow();
    const QList<QAction*> items = windowMenu->actions();
    // The menu's own items are Minimize, Zoom, a separator and Driftpane, then comes a separator
    // and one entry for the single open window, which makes six.
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(items[4]->isSeparator());
    EXPECT_EQ(items[5]->text(), QString("Driftpane"));
    EXPECT_TRUE(items[5]->isChecked());
    emit windowMenu->aboutToShow();
    // A second refresh replaces the window list instead of appending to it.
    EXPECT_EQ(windowMenu->actions().size(), 6) << "listed once";

    app.item("File", "Close Window")->trigger();
    EXPECT_TRUE(dashboard.closed);
    // Closing also clears the delegate's pointer, so the second trigger below runs with no window
    // to act on.
    EXPECT_EQ(app.delegate.dashboardWindow(), nullptr);
    app.item("File", "Close Window")->trigger(); // no window: nothing
}

TEST(MainMenu, HideAndShowAll)
{
    Launched app;
    auto& dashboard = app.dashboard();
    app.item("Driftpane", "Hide Driftpane")->trigger();
    EXPECT_TRUE(dashboard.hidden);
    app.item("Driftpane", "Hide Others")->trigger();
    // These are the ids of the other windows held by the fake services, in their order.
    EXPECT_EQ(app.services.others.iconified, (QList<quint32>{11, 12}));
    app.item("Driftpane", "Show All")->trigger();
    EXPECT_FALSE(dashboard.hidden);
    EXPECT_TRUE(app.services.others.iconified.isEmpty());
    EXPECT_EQ(app.services.others.showing, (QList<quint32>{11, 12}));
}

TEST(MainMenu, EditItemsWorkOnAFocusedTextFieldOnly)
{
    Launched app;
    QAction* selectAll = app.item("Edit", "Select All");
    QAction* cut = app.item("Edit", "Cut");
    QAction* undo = app.item("Edit", "Undo");
    // With no text field focused, the Edit items start disabled.
    EXPECT_FALSE(selectAll->isEnabled());

    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    button->move(0, 40);
    field->setText("driftpane");
    window.show();
    window.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    // A headless or offscreen platform may never grant focus, so the test skips instead of failing
    // on focus it cannot get.
    if (QGuiApplication::focusObject() != field)
        GTEST_SKIP() << "this platform gives no keyboard focus";
    EXPECT_TRUE(selectAll->isEnabled());
    selectAll->trigger();
    EXPECT_EQ(field->selectedText(), QString("driftpane"));
    cut->trigger();
    EXPECT_TRUE(field->text().isEmpty());
    // Undo reaches the line edit's own undo stack, restoring the text that Cut removed.
    undo->trigger();
    EXPECT_EQ(field->text(), QString("driftpane"));

    button->setFocus();
    QApplication::processEvents();
    // Index 2 is the Edit menu, by the order checked in the first test. Its aboutToShow
    // re-evaluates the items' enabled state, which is how moving focus to the button disables
    // Select All.
    emit app.menu().menus()[2]->aboutToShow();
    EXPECT_FALSE(selectAll->isEnabled());
}
