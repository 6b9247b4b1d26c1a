// The General tab by real clicks: the login toggle over a login item that refuses, waits for approval or goes
// through, and the switch of the global keyboard shortcuts.
#include "tests/ui/settings/screen/SettingsPage.h"

using namespace dp::test;

namespace {

constexpr int loginRow = 188;
constexpr int shortcutsRow = 509;
constexpr int playPauseRow = 549;
// Under the login toggle, where its failure message shows.
const QRect messageArea(77, 210, 700, 28);

// Whether some pixel of `area` is the orange of a failure message.
bool showsOrange(const QImage& area)
{
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor c = area.pixelColor(x, y);
            if (c.red() > 180 && c.green() > 100 && c.green() < 190 && c.blue() < 80)
                return true;
        }
    return false;
}

using GeneralTab = SettingsPage;

} // namespace

TEST_F(GeneralTab, TheLoginToggleShowsTheLoginItemAsItIsWithoutChangingIt)
{
    EXPECT_TRUE(switchIsOff(loginRow));
    switches.loginRegistered = true;
    reopenWith({});
    EXPECT_TRUE(switchIsOn(loginRow));
    EXPECT_EQ(switches.loginChanges, 0);
}

TEST_F(GeneralTab, ARefusalShowsItsMessageInOrangeAndTheToggleFallsBackUntilAChangeGoesThrough)
{
    switches.refusal = QStringLiteral("The autostart entry couldn't be written: Permission denied.");
    clickSwitch(loginRow);
    EXPECT_EQ(switches.loginChanges, 1);
    EXPECT_TRUE(switchIsOff(loginRow));
    EXPECT_TRUE(scene->waitFor([&](const QImage&) { return showsOrange(scene->grab(messageArea)); }));
    EXPECT_TRUE(showsText(scene->grab(messageArea.adjusted(0, 0, -300, 0)),
                          QStringLiteral("The autostart entry couldn't be written: Permission denied."), 11));

    switches.refusal.reset();
    clickSwitch(loginRow);
    EXPECT_EQ(switches.loginChanges, 2);
    EXPECT_TRUE(switches.loginRegistered);
    EXPECT_TRUE(switchIsOn(loginRow));
    EXPECT_FALSE(showsOrange(scene->grab(messageArea))) << "a success removes the message";
}

TEST_F(GeneralTab, ALoginItemWaitingForApprovalFallsBackToOffWithoutAMessage)
{
    switches.approvalPending = true;
    clickSwitch(loginRow);
    EXPECT_EQ(switches.loginChanges, 1);
    EXPECT_TRUE(switchIsOff(loginRow));
    EXPECT_FALSE(showsOrange(scene->grab(messageArea)));
}

TEST_F(GeneralTab, TheShortcutSwitchTurnsTheKeysOffAndOnWhileTheirRowsStay)
{
    const QRect keys(600, playPauseRow - 9, 173, 18);
    EXPECT_TRUE(switchIsOn(shortcutsRow));
    clickSwitch(shortcutsRow);
    EXPECT_FALSE(switches.hotkeys);
    EXPECT_TRUE(switchIsOff(shortcutsRow));
    EXPECT_TRUE(showsText(scene->grab(keys), QStringLiteral("Ctrl+Alt+Super+P"), 13));

    clickSwitch(shortcutsRow);
    EXPECT_TRUE(switches.hotkeys);
    EXPECT_TRUE(switchIsOn(shortcutsRow));
    EXPECT_EQ(switches.loginChanges, 0);
}
