#include "app/AppDelegate.h"
#include "tests/app/AppServicesFixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dp;

namespace {
struct Launch {
    test::FakeAppServices services;
    AppDelegate delegate{services};
    QSignalSpy dashboard{&delegate, &AppDelegate::dashboardRequested};
    QSignalSpy onboarding{&delegate, &AppDelegate::onboardingRequested};

    QString file(const QString& name) { return services.fixture.fakes.writeFile("videos/" + name); }
    WallpaperController& controller() { return services.controller(); }
    void settle() { services.fixture.settle(); }
};
} // namespace

TEST(AppDelegate, LaunchRunsItsStepsInOrder)
{
    Launch launch;
    launch.services.fixture.fakes.defaults.setBool(AppDelegate::onboardingKey, true);
    launch.delegate.applicationDidFinishLaunching();
    EXPECT_EQ(launch.services.madeInOrder, (QStringList{"cleanup", "presets", "statusBar", "hotKeys", "controller"}));
    EXPECT_EQ(launch.services.fixture.fakes.defaults.boolValue("driftpane_legacy_cleanup_v3_1"), true);
    EXPECT_EQ(launch.services.globalHotKeys.registrations.size(), 5u);
    EXPECT_EQ(launch.dashboard.count(), 1);
    EXPECT_EQ(launch.onboarding.count(), 0);
}

TEST(AppDelegate, WhichWindowOpensAtLaunch)
{
    struct Case {
        bool onboarded;
        bool loginItem;
        int dashboard;
        int onboarding;
    };
    for (const Case& t : {Case{true, true, 0, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 1}}) {
        Launch launch;
        launch.services.launchedAsLoginItem = t.loginItem;
        if (t.onboarded)
            launch.services.fixture.fakes.defaults.setBool(AppDelegate::onboardingKey, true);
        launch.delegate.applicationDidFinishLaunching();
        EXPECT_EQ(launch.dashboard.count(), t.dashboard) << t.onboarded << t.loginItem;
        EXPECT_EQ(launch.onboarding.count(), t.onboarding) << t.onboarded << t.loginItem;
    }
}

TEST(AppDelegate, ALoginLaunchRestoresTheLastWallpaper)
{
    Launch launch;
    launch.services.launchedAsLoginItem = true;
    launch.services.fixture.fakes.defaults.setBool(AppDelegate::onboardingKey, true);
    launch.controller().saveSelection(launch.file("a.mp4"));
    launch.delegate.applicationDidFinishLaunching();
    launch.settle();
    EXPECT_TRUE(launch.controller().isActive());
    EXPECT_EQ(launch.dashboard.count(), 0);
}

TEST(AppDelegate, OpenedFilesPlayAloneOrAsAPlaylist)
{
    Launch launch;
    auto& c = launch.controller();
    const QString notes = launch.file("notes.txt");
    launch.delegate.openVideos({notes});
    EXPECT_EQ(c.lastError(), QString("That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V."));
    EXPECT_FALSE(c.isLoading());
    EXPECT_TRUE(launch.services.fixture.fakes.log.lines().contains(
        "Driftpane: That file isn't a video Driftpane can play. Supported: MP4, MOV, M4V."));

    const QString one = launch.file("one.mp4");
    launch.delegate.applicationOpenURLs({QUrl::fromLocalFile(one).toString(), "https://example.com/x.mp4"});
    launch.settle();
    EXPECT_EQ(c.currentVideoURL(), one);
    EXPECT_FALSE(c.isPlaylistMode());

    launch.delegate.openVideos({launch.file("a.mov"), notes, launch.file("b.m4v"), launch.file("c.mp4")});
    launch.settle();
    EXPECT_TRUE(c.isPlaylistMode());
    EXPECT_EQ(c.playlist().size(), 3);
}

TEST(AppDelegate, ActionsActOnTheController)
{
    Launch launch;
    auto& c = launch.controller();
    launch.delegate.playMenuItem(QVariant(42));
    EXPECT_FALSE(c.isLoading()) << "a represented object that is no URL does nothing";
    launch.delegate.playMenuItem(QVariant(launch.file("a.mp4")));
    launch.settle();
    ASSERT_TRUE(c.isActive());

    launch.delegate.togglePause();
    EXPECT_EQ(c.pauseReasons(), PauseReason::user);
    launch.delegate.togglePause();
    EXPECT_EQ(c.pauseReasons(), PauseReasons());

    const bool muted = c.isMuted();
    launch.delegate.toggleMute();
    EXPECT_EQ(c.isMuted(), !muted);
    EXPECT_EQ(launch.services.fixture.fakes.defaults.boolValue("isMuted"), !muted);

    QSignalSpy sections(&launch.services.router(), &DashboardRouter::sectionChanged);
    launch.delegate.openPreferences();
    launch.delegate.openPreferences();
    EXPECT_EQ(sections.count(), 1) << "the router is told only of a change";
    EXPECT_EQ(launch.dashboard.count(), 2) << "the window is still brought forward";
    launch.delegate.openGallery();
    EXPECT_EQ(launch.services.router().section(), SidebarSection::liveWallpapers);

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
    auto renderer = launch.controller().renderers().begin()->second;
    launch.delegate.applicationWillTerminate();
    EXPECT_FALSE(launch.controller().isActive());
    EXPECT_TRUE(renderer->window->isClosed());
    EXPECT_TRUE(launch.controller().hasSavedSelection());
}
