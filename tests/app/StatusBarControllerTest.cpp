/*
 * Checks the tray controller: install makes the single system tray icon and can be pointed at
 * another delegate, and the context menu stays empty until it opens, then is rebuilt from the
 * current state at each aboutToShow. The Tray fixture owns the fake services, a delegate on the
 * heap that a test can destroy, and a reference to the status bar that the services hold. open()
 * stands in for the platform's pre-show signal, and it must be called before reading the menu,
 * because items exist only after it.
 */
#include "app/StatusBarController.h"

#include "app/AppDelegate.h"
#include "tests/app/AppServicesFixture.h"
#include "tests/app/StatusMenuTexts.h"

#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

using namespace dp;

namespace {

// The members are initialized in declaration order, so services exists before the delegate and the
// status bar reference are taken from it.
struct Tray {
    test::FakeAppServices services;
    // Held through unique_ptr so that a test can destroy the delegate while the services and the
    // status bar live on.
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>(services);
    // The status bar belongs to the services, not to the delegate, so it outlives a reset
    // delegate.
    StatusBarController& bar = services.statusBar();

    QString file(const QString& name) { return services.fixture.fakes.writeFile("videos/" + name); }
    WallpaperController& controller() { return services.controller(); }
    void play(const QStringList& names)
    {
        QStringList files;
        for (const QString& name : names)
            files << file(name);
        delegate->openVideos(files);
        // Lets the queued opening finish before the test reads the controller.
        services.fixture.settle();
    }

    // What the platform does just before the menu shows.
    QMenu& open()
    {
        // The rebuild runs on this signal, so any QAction pointers taken from an earlier opening
        // may no longer be in the menu.
        emit bar.menu()->aboutToShow();
        return *bar.menu();
    }
    QAction* action(QMenu& menu, const QString& title) { return test::menuAction(menu, title); }
    QMenu& wallpapers(QMenu& menu)
    {
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        QAction* item = action(menu, StatusMenuModel::wallpapersTitle);
        EXPECT_TRUE(item && item->menu());
        return *item->menu();
    }
};

} // namespace

TEST(StatusBarController, InstallMakesOneIconAndKeepsTheLastTarget)
{
    Tray tray;
    EXPECT_EQ(tray.bar.statusItem(), nullptr);
    // install is what creates the icon. Before it, statusItem is null.
    tray.bar.install(tray.delegate.get());
    QSystemTrayIcon* icon = tray.bar.statusItem();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), QString("Driftpane"));
    EXPECT_FALSE(icon->icon().isNull());
    EXPECT_EQ(icon->contextMenu(), tray.bar.menu());
    // Until the first aboutToShow, the context menu holds no actions.
    EXPECT_TRUE(tray.bar.menu()->actions().isEmpty()) << "the menu is filled when it opens";

    AppDelegate other(tray.services);
    // A second install reuses the existing icon and changes only the target.
    tray.bar.install(&other);
    EXPECT_EQ(tray.bar.statusItem(), icon);
    EXPECT_EQ(tray.bar.target(), &other);
}

TEST(StatusBarController, TheMenuIsRebuiltAtEveryOpening)
{
    Tray tray;
    tray.bar.install(tray.delegate.get());
    QMenu& idle = tray.open();
    EXPECT_EQ(test::menuTexts(idle), test::idleStatusMenuTexts);
    // When idle, the header is disabled, Resume is disabled for lack of a saved selection, and
    // Turn Off is disabled because nothing is active. Open Video… stays usable.
    EXPECT_FALSE(tray.action(idle, "Driftpane")->isEnabled());
    EXPECT_FALSE(tray.action(idle, "Resume")->isEnabled());
    EXPECT_FALSE(tray.action(idle, "Turn Off Live Wallpaper")->isEnabled());
    EXPECT_TRUE(tray.action(idle, "Open Video…")->isEnabled());
    EXPECT_EQ(tray.action(idle, "Quit Driftpane")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    tray.play({"a.mp4", "b.mp4"});
    // Making the current video a favorite lists it under both Favorites and Recent, which the
    // count of checked items below relies on.
    tray.services.library().toggleFavorite(tray.controller().currentVideoURL());
    tray.controller().setIsMuted(true);
    QMenu& menu = tray.open();
    // mid(3, 5) skips the two headers and the separator. The playlist steps appear because two
    // files were opened together.
    EXPECT_EQ(test::menuTexts(menu).mid(3, 5),
              (QStringList{"Pause", "Next in Playlist", "Previous in Playlist", "Mute Sound",
                                                  "Turn Off Live Wallpaper"}));
    // Sixteen is the full top-level list, so nothing from the idle opening was left behind.
    EXPECT_EQ(test::menuTexts(menu).size(), 16) << "nothing of the last opening is left";
    EXPECT_TRUE(tray.action(menu, "Mute Sound")->isChecked());
    // Only items that are actually checked are made checkable.
    EXPECT_FALSE(tray.action(menu, "Open Driftpane")->isCheckable()) << "only checked items show a check box";

    QMenu& wallpapers = tray.wallpapers(menu);
    const QString current = tray.controller().currentVideoName();
    int checked = 0;
    for (QAction* action : wallpapers.actions())
        if (action->isChecked()) {
            ++checked;
            EXPECT_EQ(action->text(), current);
            EXPECT_EQ(action->data(), QVariant(tray.controller().currentVideoURL()));
        }
    // The same video is checked once in each section where it is listed, and each check carries
    // its URL as data.
    EXPECT_EQ(checked, 2) << "under Favorites and under Recent";
}

// QAction::iconText strips the ampersands that Qt reads as mnemonic markers, so "Rock & Roll"
// comes back whole only if the title's "&" was doubled when it was set.
TEST(StatusBarController, TitlesAreShownAsTheyAre)
{
    Tray tray;
    tray.bar.install(tray.delegate.get());
    const QString file = tray.file("Rock & Roll.mp4");
    tray.services.library().add(QStringList{file});
    tray.services.library().toggleFavorite(file);
    const QList<QAction*> items = tray.wallpapers(tray.open()).actions();
    ASSERT_GE(items.size(), 2);
    // Index 0 is the Favorites header, so the favorite itself is at index 1.
    EXPECT_EQ(items[1]->iconText(), QString("Rock & Roll"));
    EXPECT_EQ(items[1]->data(), QVariant(file));
}

TEST(StatusBarController, ItemsSendTheDelegatesActions)
{
    Tray tray;
    tray.bar.install(tray.delegate.get());
    const QString a = tray.file("a.mp4");
    tray.services.library().add(QStringList{a});
    tray.services.library().toggleFavorite(a);

    // Picking one wallpaper from the submenu plays it alone, which is why playlist mode is off
    // afterwards.
    tray.action(tray.wallpapers(tray.open()), "a")->trigger();
    tray.services.fixture.settle();
    EXPECT_EQ(tray.controller().currentVideoURL(), a);
    EXPECT_FALSE(tray.controller().isPlaylistMode());

    // Each trigger reopens the menu first, because every opening replaces the actions.
    tray.action(tray.open(), "Pause")->trigger();
    EXPECT_EQ(tray.controller().pauseReasons(), PauseReason::user);
    tray.action(tray.open(), "Resume")->trigger();
    EXPECT_EQ(tray.controller().pauseReasons(), PauseReasons());

    const bool muted = tray.controller().isMuted();
    EXPECT_EQ(tray.action(tray.open(), "Mute Sound")->isChecked(), muted);
    // No reopening is needed here, because the menu opened just above is still current.
    tray.action(*tray.bar.menu(), "Mute Sound")->trigger();
    EXPECT_EQ(tray.controller().isMuted(), !muted);
    tray.action(tray.open(), "Settings…")->trigger();
    EXPECT_EQ(tray.services.router().section(), SidebarSection::settings);
    tray.action(tray.wallpapers(tray.open()), "Browse All…")->trigger();
    EXPECT_EQ(tray.services.router().section(), SidebarSection::liveWallpapers);
    ASSERT_NE(tray.delegate->dashboardWindow(), nullptr) << "Settings… and Browse All… open the dashboard";
    tray.delegate->dashboardWindow()->close();
    tray.action(tray.open(), "Open Driftpane")->trigger();
    EXPECT_NE(tray.delegate->dashboardWindow(), nullptr);
    // Two windows were made: one by Settings… and a new one by Open Driftpane after the first was
    // closed.
    EXPECT_EQ(tray.services.shellWindows.made.size(), 2);
    tray.action(tray.open(), "Open Video…")->trigger();
    ASSERT_NE(tray.delegate->openPanel(), nullptr);
    EXPECT_TRUE(tray.delegate->openPanel()->isOpen());
    tray.delegate->openPanel()->close();

    tray.action(tray.open(), "Turn Off Live Wallpaper")->trigger();
    EXPECT_FALSE(tray.controller().isActive());
    // Turn Off also drops the saved selection, unlike Quit below.
    EXPECT_FALSE(tray.controller().hasSavedSelection());
}

// Quit stops the wallpaper but leaves the saved selection in place for the next launch.
TEST(StatusBarController, QuitTakesTheOrderlyPathAndKeepsTheSelection)
{
    Tray tray;
    tray.bar.install(tray.delegate.get());
    tray.play({"a.mp4"});
    ASSERT_TRUE(tray.controller().isActive());
    tray.action(tray.open(), "Quit Driftpane")->trigger();
    EXPECT_FALSE(tray.controller().isActive());
    EXPECT_TRUE(tray.controller().hasSavedSelection());
}

TEST(StatusBarController, ItemsDoNothingOnceTheTargetIsGone)
{
    Tray tray;
    tray.bar.install(tray.delegate.get());
    tray.play({"a.mp4"});
    QMenu& menu = tray.open();
    // Destroying the delegate clears the bar's target, and the menu built before that stays open.
    tray.delegate.reset();
    EXPECT_EQ(tray.bar.target(), nullptr);
    tray.action(menu, "Pause")->trigger();
    tray.action(menu, "Turn Off Live Wallpaper")->trigger();
    // Triggers on the orphaned menu leave the controller untouched: still active and with no pause
    // reasons.
    EXPECT_TRUE(tray.controller().isActive());
    EXPECT_EQ(tray.controller().pauseReasons(), PauseReasons());
}
