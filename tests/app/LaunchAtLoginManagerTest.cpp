/*
 * Tests LaunchAtLoginManager over a FakeLoginItem and a RecordingLog. setEnabled returns nullopt
 * on success and a message for the user when the item refuses, logging the reason. isEnabled
 * follows the item's reported state, which reads as off while approval is pending.
 */
#include "app/LaunchAtLoginManager.h"
#include "platform/desktop/FakeLoginItem.h"
#include "platform/foundation/RecordingLog.h"

#include <gtest/gtest.h>

using namespace dp;

TEST(LaunchAtLoginManager, SuccessfulChangesReturnNothingAndLogNothing)
{
    FakeLoginItem item;
    RecordingLog log;
    LaunchAtLoginManager manager(item, log);
    EXPECT_FALSE(manager.isEnabled());

    EXPECT_EQ(manager.setEnabled(true), std::nullopt);
    EXPECT_TRUE(manager.isEnabled());
    EXPECT_EQ(manager.setEnabled(false), std::nullopt);
    EXPECT_FALSE(manager.isEnabled());
    EXPECT_TRUE(log.lines().isEmpty());
}

TEST(LaunchAtLoginManager, RefusalLogsTheReasonAndReturnsTheUsersMessage)
{
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        FakeLoginItem item;
        // The item starts in the opposite state, so each direction is a real change that the item
        // can refuse.
        item.registered = !on;
        // The %s checks that the reason is passed through as text, not used as a format string.
        item.refusal = QStringLiteral("Permission denied %s");
        RecordingLog log;
        LaunchAtLoginManager manager(item, log);

        const QString message = on ? QStringLiteral("The autostart entry couldn't be written: Permission denied %s.")
                                   : QStringLiteral("The autostart entry couldn't be removed: Permission denied %s.");
        EXPECT_EQ(manager.setEnabled(on), message);
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Driftpane: launch at login failed \u2013 Permission denied %s")});
        EXPECT_EQ(manager.isEnabled(), !on) << "the state stays as the login item reports it";
    }
}

TEST(LaunchAtLoginManager, AnItemWaitingForApprovalReadsAsNotEnabled)
{
    FakeLoginItem item;
    item.approvalPending = true;
    RecordingLog log;
    LaunchAtLoginManager manager(item, log);
    // Even though the request succeeds, an item awaiting approval still reads as not enabled.
    EXPECT_EQ(manager.setEnabled(true), std::nullopt);
    EXPECT_FALSE(manager.isEnabled());
}
