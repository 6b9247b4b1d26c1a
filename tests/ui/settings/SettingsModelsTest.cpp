// The General tab's login toggle and shortcut switch over the program's real managers on fakes, the shortcut rows
// against the keys the hot-key manager grabs, and the Look tab's moods over the controller.
#include "app/AppDelegate.h"
#include "app/AppShellSwitches.h"
#include "tests/app/AppServicesFixture.h"
#include "ui/settings/GeneralSettings.h"
#include "ui/settings/LookSettings.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::test;

namespace {

// Fake services under the real switches; the shell reaches them only through the switches it is
// handed.
struct General : ::testing::Test {
    FakeAppServices services;
    AppShellSwitches switches{services};
    ShellActions shell;

    // Hands the switches to the shell before any tab opens, since each tab reads its state through
    // the shell.
    void SetUp() override { shell.setSwitches(&switches); }
    // Each call builds a new tab over the current fake state, so a tab opened before a change
    // still reads the old value.
    std::unique_ptr<GeneralSettings> openTab()
    {
        auto tab = std::make_unique<GeneralSettings>();
        tab->setShell(&shell);
        return tab;
    }
    // How many keys the fake hot-key service holds registered right now.
    std::size_t grabbedKeys() const { return services.globalHotKeys.registrations.size(); }
};

} // namespace

TEST_F(General, TheToggleStartsFromTheLoginItemAndAskNothingWhenItAlreadyIsSo)
{
    EXPECT_FALSE(openTab()->launchAtLogin());
    services.loginItem.registered = true;
    auto tab = openTab();
    EXPECT_TRUE(tab->launchAtLogin());
    // Asking for the state the login item already has makes no call to it: the change count stays
    // 0.
    tab->changeLaunchAtLogin(true);
    EXPECT_EQ(services.loginItem.changeCount, 0);
    EXPECT_TRUE(tab->launchAtLogin());
}

TEST_F(General, ARefusalShowsItsMessageAndTheToggleFallsBackUntilALaterChangeGoesThrough)
{
    auto tab = openTab();
    QSignalSpy toggle(tab.get(), &GeneralSettings::launchAtLoginChanged);
    services.loginItem.refusal = QStringLiteral("/home/u/.config/autostart/driftpane.desktop: Permission denied");

    tab->changeLaunchAtLogin(true);
    // The refusal's reason is wrapped in a sentence ending with a period, and the toggle reads off
    // again.
    EXPECT_EQ(tab->loginError(), QStringLiteral("The autostart entry couldn't be written: "
                                                "/home/u/.config/autostart/driftpane.desktop: Permission denied."));
    EXPECT_FALSE(tab->launchAtLogin());
    EXPECT_EQ(services.loginItem.changeCount, 1);
    EXPECT_EQ(services.fixture.fakes.log.lines().size(), 1) << "the reason is logged too";

    // Clearing the refusal lets the next change through, which removes the message.
    services.loginItem.refusal.reset();
    tab->changeLaunchAtLogin(true);
    EXPECT_EQ(tab->loginError(), QString()) << "a success removes the message";
    EXPECT_TRUE(tab->launchAtLogin());
    EXPECT_TRUE(services.loginItem.registered);

    tab->changeLaunchAtLogin(false);
    EXPECT_FALSE(tab->launchAtLogin());
    EXPECT_FALSE(services.loginItem.registered);
    // Only the two successful changes, on and then off, are signalled; the refused attempt left
    // the value off and is not counted.
    EXPECT_EQ(toggle.count(), 2);
}

TEST_F(General, AnItemWaitingForApprovalFallsBackToOffWithoutAMessage)
{
    // A registered item that still awaits approval reads as off.
    services.loginItem.approvalPending = true;
    services.loginItem.registered = true;
    auto tab = openTab();
    EXPECT_FALSE(tab->launchAtLogin());

    // Asking for on registers again, yet the toggle stays off and no message is shown.
    tab->changeLaunchAtLogin(true);
    EXPECT_EQ(services.loginItem.changeCount, 1) << "registers again";
    EXPECT_FALSE(tab->launchAtLogin());
    EXPECT_EQ(tab->loginError(), QString());
}

TEST_F(General, TheShortcutSwitchStoresItselfAndGrabsOrReleasesTheFiveKeys)
{
    UserDefaults& defaults = services.fixture.fakes.defaults;
    // All five action keys are grabbed before any tab opens.
    services.hotKeys().registerAll();
    ASSERT_EQ(grabbedKeys(), 5u);

    auto tab = openTab();
    // With nothing stored the switch reads on; a stored string that is not a Boolean also reads
    // on.
    EXPECT_TRUE(tab->globalHotkeysEnabled()) << "never written: on";
    defaults.setString(HotKeyManager::enabledKey(), QStringLiteral("no"));
    EXPECT_TRUE(openTab()->globalHotkeysEnabled()) << "not a Boolean: on";

    QSignalSpy changed(tab.get(), &GeneralSettings::globalHotkeysEnabledChanged);
    // Turning the switch off stores false and releases all five keys; turning it on stores true
    // and grabs them again.
    tab->changeGlobalHotkeysEnabled(false);
    EXPECT_EQ(defaults.boolValue(HotKeyManager::enabledKey()), false);
    EXPECT_EQ(grabbedKeys(), 0u);
    EXPECT_FALSE(tab->globalHotkeysEnabled());

    tab->changeGlobalHotkeysEnabled(true);
    EXPECT_EQ(defaults.boolValue(HotKeyManager::enabledKey()), true);
    EXPECT_EQ(grabbedKeys(), 5u);
    EXPECT_EQ(changed.count(), 2);
}

// A shell given no switches: the login toggle reads off with no message, the shortcut switch reads
// on, and neither change has any effect.
TEST(GeneralWithoutTheShell, TheLoginItemReadsOffTheShortcutsOnAndChangesDoNothing)
{
    ShellActions shell;
    GeneralSettings tab;
    tab.setShell(&shell);
    tab.changeLaunchAtLogin(true);
    tab.changeGlobalHotkeysEnabled(false);
    EXPECT_FALSE(tab.launchAtLogin());
    EXPECT_EQ(tab.loginError(), QString());
    EXPECT_TRUE(tab.globalHotkeysEnabled());
}

TEST(ShortcutRows, TheFiveRowsNameTheKeysTheHotKeyManagerGrabs)
{
    // The desktop's notation of each key the manager grabs, by the virtual key code of its place on the US layout.
    const std::map<quint32, QString> keyNames{{35, "P"}, {47, "."}, {124, "\u2192"}, {123, "\u2190"}, {46, "M"}};
    const QList<ShortcutRow> rows = shortcutRows();
    // One row per key the manager grabs, each joined with the same three modifiers.
    ASSERT_EQ(rows.size(), qsizetype(HotKeyManager::actionKeys.size()));
    ASSERT_EQ(HotKeyManager::modifiers, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Looks each row's key up by its key code; map::at throws for a code missing from the table,
    // which fails the test.
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].keys, "Ctrl+Alt+Super+" + keyNames.at(HotKeyManager::actionKeys[std::size_t(i)].keyCode));
    EXPECT_EQ(Shortcuts::titles(),
              (QStringList{"Play / Pause", "Turn Off", "Next in Playlist", "Previous in Playlist", "Mute / Unmute"}));
}

namespace {

struct Look : ::testing::Test {
    ControllerFixture fixture;
    WallpaperController controller{fixture.environment()};
    LookSettings look;
    // The look tab reads and writes the controller's settings directly.
    void SetUp() override { look.setController(&controller); }
};

} // namespace

TEST_F(Look, TheMatchingMoodFollowsTheLookSettings)
{
    // A fresh controller matches Original.
    EXPECT_EQ(look.matchingMood(), QStringLiteral("Original"));
    QSignalSpy changed(&look, &LookSettings::matchingMoodChanged);

    // Opacity plays no part in matching: Original still matches at 0.4.
    controller.setWallpaperOpacity(0.4);
    EXPECT_EQ(look.matchingMood(), QStringLiteral("Original")) << "no mood carries the opacity";
    // Any blur or tint a mood doesn't carry leaves no match, shown as an empty string; blur back
    // at 0 matches Original again.
    controller.setBlurRadius(3);
    EXPECT_EQ(look.matchingMood(), QString());
    controller.setBlurRadius(0);
    EXPECT_EQ(look.matchingMood(), QStringLiteral("Original"));
    controller.setTintIntensity(0.2);
    EXPECT_EQ(look.matchingMood(), QString());

    look.applyMood(QStringLiteral("Noir"));
    EXPECT_EQ(look.matchingMood(), QStringLiteral("Noir"));
    // An unknown name, here differing only in case, changes nothing, so Noir still matches.
    look.applyMood(QStringLiteral("noir"));
    EXPECT_EQ(look.matchingMood(), QStringLiteral("Noir")) << "no mood by that name";
    EXPECT_GE(changed.count(), 4);
}

TEST_F(Look, ResetLookPutsBackOriginalAndFullOpacityOnly)
{
    look.applyMood(QStringLiteral("Cinematic"));
    controller.setWallpaperOpacity(0.3);
    controller.setShowOverlayClock(true);
    controller.setPlaybackSpeedRaw(1.5);

    // Puts back Original's settings and full opacity; the overlay clock and the playback speed
    // keep what was set.
    look.resetLook();
    EXPECT_EQ(look.matchingMood(), QStringLiteral("Original"));
    EXPECT_EQ(controller.wallpaperOpacity(), 1.0);
    EXPECT_TRUE(controller.showOverlayClock());
    EXPECT_EQ(controller.playbackSpeedRaw(), 1.5);
}
