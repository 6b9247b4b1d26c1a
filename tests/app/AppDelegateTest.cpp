/*
 * Drives AppDelegate on fake app services and checks the order of the launch steps and which
 * window opens at launch and when. It also checks how files named at launch or opened later reach
 * the wallpaper controller. Other tests cover the introduction and dashboard windows, the open
 * panel, menu actions and quitting. Launch bundles the fakes with a delegate and runs posted
 * events and the fake scheduler between steps.
 */
#include "app/AppDelegate.h"
#include "app/MainMenu.h"
#include "tests/app/AppServicesFixture.h"
#include "tests/support/WaitUntil.h"
#include "ui/controls/OpenPanel.h"
#include "ui/controls/ShellActions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileInfo>
#include <QFileDialog>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dp;
using Kind = test::FakeShellWindow::Kind;
using Policy = AppDelegate::ActivationPolicy;

namespace {
// services is declared before delegate, so it is built first and the delegate is made on ready
// services; each test gets fresh defaults, files and windows.
struct Launch {
    test::FakeAppServices services;
    AppDelegate delegate{services};

    // Writes the file under the fakes' videos folder and gives back its full path.
    QString file(const QString& name) { return services.fixture.fakes.writeFile("videos/" + name); }
    WallpaperController& controller() { return services.controller(); }
    UserDefaults& defaults() { return services.fixture.fakes.defaults; }
    void settle()
    {
        services.fixture.settle();
        // Pending deleteLater deletions are also run once the fixture has settled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int dashboards() const { return services.shellWindows.count(Kind::dashboard); }
    int onboardings() const { return services.shellWindows.count(Kind::onboarding); }
    test::FakeShellWindow* window(ShellWindow* w) { return static_cast<test::FakeShellWindow*>(w); }
    void launch(bool onboarded, const QStringList& files = {})
    {
        // Marking onboarding as done before the launch decides between the dashboard and the
        // introduction.
        if (onboarded)
            defaults().setBool(AppDelegate::onboardingKey, true);
        delegate.applicationDidFinishLaunching(files);
        settle();
    }
    // How many times the video at `path` was taken up for loading.
    int loads(const QString& path) const
    {
        int count = 0;
        // Each asset the fake media made for the path counts once, so a video loaded twice gives
        // 2.
        for (const auto& asset : services.fixture.media.assets)
            count += asset->path() == path;
        return count;
    }
};
} // namespace

// The hot keys, which nobody can see being registered, wait with the launch's window for the wallpaper: their
// registration asks the X server a dozen questions that the first picture doesn't need.
TEST(AppDelegate, LaunchRunsItsStepsInOrder)
{
    Launch launch;
    launch.defaults().setBool(AppDelegate::onboardingKey, true);
    QSignalSpy finished(&launch.delegate, &AppDelegate::launchFinished);
    // Stays -1 until launchFinished fires; the slot records how many dashboards exist at that
    // moment.
    int dashboardsWhenFinished = -1;
    QObject::connect(&launch.delegate, &AppDelegate::launchFinished, &launch.delegate,
                     [&] { dashboardsWhenFinished = launch.dashboards(); });
    // No settle here: the checks up to launch.settle() show only what runs within this call.
    launch.delegate.applicationDidFinishLaunching();
    EXPECT_EQ(launch.services.madeInOrder, (QStringList{"cleanup", "presets", "statusBar", "controller"}));
    // The legacy cleanup step marks its own defaults key during the launch.
    EXPECT_EQ(launch.defaults().boolValue("driftpane_legacy_cleanup_v3_1"), true);
    EXPECT_TRUE(launch.services.globalHotKeys.registrations.empty());
    ASSERT_NE(launch.delegate.mainMenu(), nullptr) << "the main menu is built at launch";
    EXPECT_EQ(launch.dashboards(), 0) << "the window waits for the event loop, after the wallpaper's load started";
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::accessory);
    // One settle runs the deferred work: the hot keys register, launchFinished fires, and only
    // then is the dashboard built.
    launch.settle();
    EXPECT_EQ(launch.services.madeInOrder, (QStringList{"cleanup", "presets", "statusBar", "controller", "hotKeys"}));
    EXPECT_EQ(launch.services.globalHotKeys.registrations.size(), 5u);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(dashboardsWhenFinished, 0) << "the launch is finished before its window is built";
    EXPECT_EQ(launch.dashboards(), 1);
    EXPECT_EQ(launch.onboardings(), 0);
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::regular);
    EXPECT_EQ(launch.services.shellWindows.last()->hooks.mainMenu, launch.delegate.mainMenu());
}

TEST(AppDelegate, WhichWindowOpensAtLaunch)
{
    struct Case {
        bool onboarded;
        bool loginItem;
        int dashboard;
        int onboarding;
    };
    // Each case gives onboarded and login item, then the expected dashboard and introduction
    // counts. An onboarded login launch opens no window, while an introduction not yet finished
    // opens either way.
    for (const Case& t : {Case{true, true, 0, 0}, Case{true, false, 1, 0}, Case{false, true, 0, 1},
                          Case{false, false, 0, 1}}) {
        Launch launch;
        launch.services.launchedAsLoginItem = t.loginItem;
        launch.launch(t.onboarded);
        EXPECT_EQ(launch.dashboards(), t.dashboard) << t.onboarded << t.loginItem;
        EXPECT_EQ(launch.onboardings(), t.onboarding) << t.onboarded << t.loginItem;
        EXPECT_EQ(launch.services.globalHotKeys.registrations.size(), 5u)
            << t.onboarded << t.loginItem << ": with a window or without";
        // Any open window makes the policy regular; with none the app stays an accessory.
        EXPECT_EQ(launch.delegate.activationPolicy(), t.dashboard + t.onboarding ? Policy::regular : Policy::accessory);
    }
}

// The launch's window is built only once the wallpaper is on screen, so that building it doesn't hold back the
// wallpaper's first picture; a load that gives no picture doesn't keep it waiting.
TEST(AppDelegate, TheLaunchWindowWaitsForTheWallpapersFirstPicture)
{
    enum class Ending { firstPicture, unplayable, nothing };
    struct Case {
        const char* name;
        Ending ending;
        double secondsToWindow; // after the load ended
    };
    // secondsToWindow runs on the fake scheduler from the end of the load: 0.1 after a first
    // picture, none for an unplayable video and 2.0 when no picture ever comes.
    for (const Case& t : {Case{"a picture shows", Ending::firstPicture, 0.1},
                          Case{"the video can't be played", Ending::unplayable, 0},
                          Case{"the first picture never comes", Ending::nothing, 2.0}}) {
        Launch launch;
        const QString video = launch.file("a.mp4");
        if (t.ending == Ending::unplayable)
            launch.services.fixture.media.assetSetup[video] = [](media::FakeAsset& asset) {
                asset.playableAndDuration = media::Result<media::PlayableAndDuration>::failure(QStringLiteral("broken"));
            };
        launch.controller().saveSelection(video);
        launch.launch(true);
        ASSERT_FALSE(launch.controller().isLoading()) << t.name;
        if (t.ending == Ending::firstPicture) {
            EXPECT_EQ(launch.dashboards(), 0) << t.name << ": loaded, but nothing shows yet";
            auto players = launch.services.fixture.media.livePlayers();
            ASSERT_FALSE(players.empty()) << t.name;
            // The fake player reports ready with a red frame, which counts as the first picture.
            players.front()->becomeReady(Qt::red);
            launch.settle();
        }
        // Steps to 0.01 short of the expected time and checks that no window or hot key came yet:
        // 0.09 in the first case, 1.99 in the third, while the unplayable case skips this check.
        const double before = t.secondsToWindow - 0.01;
        if (before > 0) {
            launch.services.fixture.fakes.scheduler.advance(before);
            launch.settle();
            EXPECT_EQ(launch.dashboards(), 0) << t.name;
            EXPECT_TRUE(launch.services.globalHotKeys.registrations.empty()) << t.name;
        }
        // Then advances the rest: 0.1 − 0.09 and 2.0 − 1.99 both leave 0.01, and the unplayable
        // case advances 0, so its window must already be due.
        launch.services.fixture.fakes.scheduler.advance(t.secondsToWindow - std::max(before, 0.0));
        launch.settle();
        EXPECT_EQ(launch.dashboards(), 1) << t.name;
        EXPECT_EQ(launch.services.globalHotKeys.registrations.size(), 5u) << t.name;
        // Five more seconds must not bring a second window, whether the picture or the wait
        // brought the first.
        launch.services.fixture.fakes.scheduler.advance(5);
        launch.settle();
        EXPECT_EQ(launch.dashboards(), 1) << t.name << ": one window, however it came";
        EXPECT_EQ(launch.window(launch.delegate.dashboardWindow())->presented, 1) << t.name;
    }
}

TEST(AppDelegate, ALoginLaunchRestoresTheLastWallpaper)
{
    Launch launch;
    launch.services.launchedAsLoginItem = true;
    launch.controller().saveSelection(launch.file("a.mp4"));
    launch.launch(true);
    // The saved selection plays even though an onboarded login launch opens no window.
    EXPECT_TRUE(launch.controller().isActive());
    EXPECT_EQ(launch.dashboards(), 0);
}

// Files named on the command line play in place of the last wallpaper, which is not loaded first; when none of
// them is a video, the last wallpaper comes back and the error text stays.
TEST(AppDelegate, ALaunchThatNamesFilesPlaysThemInsteadOfTheLastWallpaper)
{
    const QString error = QStringLiteral("That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V.");
    struct Case {
        const char* name;
        QString named; // below videos/
        bool asURL;
        QString plays;
        QString error;
    };
    // Naming the last wallpaper, by path or by file URL, still loads it only once; a name that is
    // no video falls back to last.mp4 and keeps the error.
    for (const Case& t : {Case{"the last wallpaper again", "last.mp4", false, "last.mp4", {}},
                          Case{"the last wallpaper again, as a file URL", "last.mp4", true, "last.mp4", {}},
                          Case{"another video", "other.mov", false, "other.mov", {}},
                          Case{"no video", "notes.txt", false, "last.mp4", error}}) {
        Launch launch;
        const QString last = launch.file("last.mp4");
        const QString named = launch.file(t.named);
        launch.controller().saveSelection(last);
        launch.launch(true, {t.asURL ? QUrl::fromLocalFile(named).toString() : named});
        const QString plays = launch.file(t.plays);
        EXPECT_EQ(launch.controller().currentVideoURL(), plays) << t.name;
        EXPECT_TRUE(launch.controller().isActive()) << t.name;
        // loads counts assets made for the path, so a second load of the same video would show as
        // 2.
        EXPECT_EQ(launch.loads(plays), 1) << t.name << ": loaded once";
        if (plays != last) {
            EXPECT_EQ(launch.loads(last), 0) << t.name << ": the last wallpaper is not loaded first";
        }
        EXPECT_EQ(launch.controller().lastError(), t.error) << t.name;
    }
}

// A stored library that couldn't be read is told on Now Playing's banner, naming where its old value was kept, once
// the launch's steps have run: a load the launch starts (the last wallpaper, a file named) doesn't clear it.
TEST(AppDelegate, TheLaunchTellsOfALibraryThatCouldNotBeRead)
{
    struct Case {
        const char* name;
        bool lastWallpaper;
        QString named; // below videos/
    };
    for (const Case& t : {Case{"nothing plays", false, {}}, Case{"the last wallpaper comes back", true, {}},
                          Case{"a named file plays", false, "named.mp4"}}) {
        Launch launch;
        // The stored value is no library, so reading it fails and its bytes are kept under another
        // key.
        launch.defaults().setData(VideoLibraryManager::storageKey, "not a library");
        if (t.lastWallpaper)
            launch.controller().saveSelection(launch.file("last.mp4"));
        launch.launch(true, t.named.isEmpty() ? QStringList() : QStringList{launch.file(t.named)});
        // Something plays only when a last wallpaper or a named file exists, and the error must
        // outlast that load.
        EXPECT_EQ(launch.controller().isActive(), t.lastWallpaper || !t.named.isEmpty()) << t.name;
        const QString error = launch.controller().lastError();
        EXPECT_TRUE(error.startsWith("Your library couldn't be read")) << t.name << ": " << error.toStdString();
        const QString keptAs = launch.services.library().unreadableValueKeptAs();
        ASSERT_FALSE(keptAs.isEmpty()) << t.name;
        // The banner names the key that the unreadable bytes were moved to, and that key holds
        // exactly those bytes.
        EXPECT_TRUE(error.contains(keptAs)) << t.name << ": " << error.toStdString();
        EXPECT_EQ(launch.defaults().dataValue(keptAs), QByteArray("not a library")) << t.name;
    }
}

TEST(AppDelegate, ClosingTheIntroductionCountsAsFinishingItButOpensNothing)
{
    Launch launch;
    launch.launch(false);
    ASSERT_EQ(launch.onboardings(), 1);
    // Closing the introduction without finishing it still stores the onboarding key as true.
    launch.delegate.onboardingWindow()->close();
    EXPECT_EQ(launch.defaults().boolValue(AppDelegate::onboardingKey), true);
    EXPECT_EQ(launch.delegate.onboardingWindow(), nullptr);
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::regular) << "back to the tray one turn later";
    launch.settle();
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::accessory);
    EXPECT_EQ(launch.dashboards(), 0);
}

TEST(AppDelegate, GetStartedOpensTheDashboardOnTheGallery)
{
    Launch launch;
    launch.launch(false);
    auto* introduction = launch.window(launch.delegate.onboardingWindow());
    ASSERT_NE(introduction, nullptr);
    // finish() is the introduction's get-started action: it closes the window, stores the key and
    // opens the dashboard on the live wallpapers at once.
    introduction->finish();
    EXPECT_TRUE(introduction->closed);
    EXPECT_EQ(launch.defaults().boolValue(AppDelegate::onboardingKey), true);
    EXPECT_EQ(launch.services.router().section(), SidebarSection::liveWallpapers);
    ASSERT_EQ(launch.dashboards(), 1);
    launch.settle();
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::regular) << "the dashboard is open by the deferred update";
    EXPECT_EQ(launch.onboardings(), 0);
}

TEST(AppDelegate, QuittingClosesTheIntroductionWithoutFinishingIt)
{
    Launch launch;
    launch.launch(false);
    // Once termination has begun, closing the introduction leaves the key unset rather than false.
    launch.delegate.applicationWillTerminate();
    launch.delegate.onboardingWindow()->close();
    EXPECT_EQ(launch.defaults().boolValue(AppDelegate::onboardingKey), std::nullopt);

    Launch other;
    other.launch(false);
    QEvent quit(QEvent::Quit);
    // A Quit event seen by the delegate's event filter counts as quitting too, without
    // applicationWillTerminate.
    static_cast<QObject&>(other.delegate).eventFilter(QCoreApplication::instance(), &quit);
    other.delegate.onboardingWindow()->close();
    EXPECT_EQ(other.defaults().boolValue(AppDelegate::onboardingKey), std::nullopt) << "a quit from elsewhere";
}

TEST(AppDelegate, ReopeningBringsTheOneDashboardForward)
{
    Launch launch;
    launch.launch(true);
    auto* dashboard = launch.window(launch.delegate.dashboardWindow());
    ASSERT_NE(dashboard, nullptr);
    // Reopening unminimizes and presents the same dashboard: presented counts one from the launch
    // and one from the reopen.
    dashboard->minimize();
    launch.delegate.applicationShouldHandleReopen();
    EXPECT_EQ(launch.dashboards(), 1);
    EXPECT_FALSE(dashboard->minimized);
    EXPECT_EQ(dashboard->presented, 2);

    dashboard->close();
    // After the close and a settle the window is gone and the policy falls back to accessory;
    // openDashboard then builds a new one.
    launch.settle();
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::accessory);
    launch.delegate.openDashboard();
    EXPECT_EQ(launch.dashboards(), 1) << "a new one after the close";
    EXPECT_NE(launch.delegate.dashboardWindow(), nullptr);
    EXPECT_EQ(launch.delegate.activationPolicy(), Policy::regular);
}

TEST(AppDelegate, OpenedFilesPlayAloneOrAsAPlaylist)
{
    Launch launch;
    auto& c = launch.controller();
    const QString notes = launch.file("notes.txt");
    // A file that is no video, given alone, sets the error, logs it with the app's name in front
    // and starts no load.
    launch.delegate.openVideos({notes});
    EXPECT_EQ(c.lastError(), QString("That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V."));
    EXPECT_FALSE(c.isLoading());
    EXPECT_TRUE(launch.services.fixture.fakes.log.lines().contains(
        "Driftpane: That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V."));

    const QString one = launch.file("one.mp4");
    // Of a file URL and a remote URL only the local file is taken, and one video plays without
    // playlist mode.
    launch.delegate.applicationOpenURLs({QUrl::fromLocalFile(one).toString(), "https://example.com/x.mp4"});
    launch.settle();
    EXPECT_EQ(c.currentVideoURL(), one);
    EXPECT_FALSE(c.isPlaylistMode());

    // Three videos around a text file make a playlist of three; the text file is left out.
    launch.delegate.openVideos({launch.file("a.mov"), notes, launch.file("b.m4v"), launch.file("c.mp4")});
    launch.settle();
    EXPECT_TRUE(c.isPlaylistMode());
    EXPECT_EQ(c.playlist().size(), 3);
}

TEST(AppDelegate, PagesReachOpenVideosWithTheURLsOfADrop)
{
    Launch launch;
    launch.launch(true);
    ShellActions* shell = launch.services.shellWindows.last()->hooks.actions;
    ASSERT_NE(shell, nullptr);
    const QString clip = launch.file("dropped clip.mp4");
    // The file name holds a space, so the dropped QUrl must turn back into the exact local path;
    // the remote URL does not play.
    shell->openVideos({QUrl::fromLocalFile(clip), QUrl("https://example.com/a.mp4")});
    launch.settle();
    EXPECT_EQ(launch.controller().currentVideoURL(), clip) << launch.controller().lastError().toStdString()
        << launch.controller().isLoading();
}

TEST(AppDelegate, PagesReachTheFileManager)
{
    Launch launch;
    launch.launch(true);
    ShellActions* shell = launch.services.shellWindows.last()->hooks.actions;
    ASSERT_NE(shell, nullptr);
    shell->showInFileManager(QStringLiteral("/home/me/Videos/Beach.mp4"));
    EXPECT_EQ(launch.services.files.shown, QStringList{QStringLiteral("/home/me/Videos/Beach.mp4")});
}

TEST(AppDelegate, TheOpenPanelNeverBlocksAndPlaysWhatIsChosen)
{
    Launch launch;
    launch.delegate.chooseVideos();
    OpenPanel* panel = launch.delegate.openPanel();
    ASSERT_NE(panel, nullptr);
    // open() returns with the dialog still up, so nothing blocks while the user chooses.
    ASSERT_TRUE(panel->isOpen()) << "open() has returned with the dialog up";
    EXPECT_EQ(panel->dialog()->windowTitle(), QString("Choose Videos"));
    EXPECT_EQ(panel->dialog()->labelText(QFileDialog::Accept), QString("Set as Wallpaper"));
    // Asking again while the panel is up keeps the same panel.
    launch.delegate.chooseVideos();
    EXPECT_EQ(launch.delegate.openPanel(), panel) << "one panel at a time";
    const QString clip = launch.file("picked.mov");
    // Emitting filesSelected does what choosing a file in the dialog does.
    emit panel->dialog()->filesSelected({clip});
    launch.settle();
    EXPECT_EQ(launch.controller().currentVideoURL(), clip);
    panel->close();
}

TEST(AppDelegate, TheOpenPanelListsEveryVideoUnderOneFilterChosenFirst)
{
    Launch launch;
    const QString folder = QFileInfo(launch.file("a.mov")).path();
    // Several extensions and cases, plus a text file that the Videos filter must hide.
    for (const char* name : {"b.mp4", "c.m4v", "d.MOV", "e.mkv", "f.webm", "notes.txt"})
        launch.file(name);
    launch.delegate.chooseVideos();
    QFileDialog* dialog = launch.delegate.openPanel()->dialog();
    ASSERT_NE(dialog, nullptr);

    const QStringList filters = dialog->nameFilters();
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].startsWith("Videos (*.mp4 *.mov *.m4v ")) << filters[0].toStdString();
    EXPECT_EQ(filters[1], QString("All files (*)"));
    EXPECT_EQ(dialog->selectedNameFilter(), filters[0]);
    // mid(8) drops "Videos (" and chopped(1) drops the closing parenthesis, leaving the patterns
    // split on spaces.
    QStringList patterns = filters[0].mid(8).chopped(1).split(' ');
    EXPECT_EQ(patterns.removeDuplicates(), 0) << "each pattern once";
    for (const char* pattern : {"*.mkv", "*.webm", "*.avi", "*.mpg"})
        EXPECT_TRUE(patterns.contains(pattern)) << pattern;

    // What the panel lists in the folder with the filter it opens with.
    dialog->setDirectory(folder);
    // "listView" is the object name of the list in the widget-based QFileDialog, and the folder
    // loads in the background, so the names are polled with waitUntil.
    auto* list = dialog->findChild<QAbstractItemView*>("listView");
    ASSERT_NE(list, nullptr);
    const auto listed = [&] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            names << list->model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    // d.MOV has to be listed, so the filter must match extensions in either case.
    const QStringList videos{"a.mov", "b.mp4", "c.m4v", "d.MOV", "e.mkv", "f.webm"};
    EXPECT_TRUE(test::waitUntil([&] { return listed() == videos; })) << listed().join(' ').toStdString();
    launch.delegate.openPanel()->close();
}

TEST(AppDelegate, ActionsActOnTheController)
{
    Launch launch;
    auto& c = launch.controller();
    // playMenuItem reads the menu item's represented object; only a path string starts a load.
    launch.delegate.playMenuItem(QVariant(42));
    EXPECT_FALSE(c.isLoading()) << "a represented object that is no URL does nothing";
    launch.delegate.playMenuItem(QVariant(launch.file("a.mp4")));
    launch.settle();
    ASSERT_TRUE(c.isActive());

    launch.delegate.togglePause();
    // Toggling pause sets and then clears the user reason only.
    EXPECT_EQ(c.pauseReasons(), PauseReason::user);
    launch.delegate.togglePause();
    EXPECT_EQ(c.pauseReasons(), PauseReasons());

    const bool muted = c.isMuted();
    launch.delegate.toggleMute();
    EXPECT_EQ(c.isMuted(), !muted);
    EXPECT_EQ(launch.defaults().boolValue("isMuted"), !muted);

    QSignalSpy sections(&launch.services.router(), &DashboardRouter::sectionChanged);
    launch.delegate.openPreferences();
    // Opening preferences twice changes the router's section once but presents the window both
    // times.
    launch.delegate.openPreferences();
    EXPECT_EQ(sections.count(), 1) << "the router is told only of a change";
    ASSERT_NE(launch.delegate.dashboardWindow(), nullptr);
    EXPECT_EQ(launch.window(launch.delegate.dashboardWindow())->presented, 2) << "the window is still brought forward";
    launch.delegate.openGallery();
    EXPECT_EQ(launch.services.router().section(), SidebarSection::liveWallpapers);

    // Stopping also forgets the saved selection, unlike quitting below.
    launch.delegate.stopWallpaper();
    EXPECT_FALSE(c.isActive());
    EXPECT_FALSE(c.hasSavedSelection());
}

TEST(AppDelegate, QuittingStopsAtOnceAndKeepsTheSelection)
{
    Launch launch;
    launch.delegate.openVideos({launch.file("a.mp4")});
    launch.settle();
    ASSERT_TRUE(launch.controller().isActive());
    // The renderer is kept before termination so that its window can still be checked afterwards.
    auto renderer = launch.controller().renderers().begin()->second;
    // Termination stops and closes the renderer window with no settle, while the saved selection
    // stays for the next launch.
    launch.delegate.applicationWillTerminate();
    EXPECT_FALSE(launch.controller().isActive());
    EXPECT_TRUE(renderer->window->isClosed());
    EXPECT_TRUE(launch.controller().hasSavedSelection());
}
