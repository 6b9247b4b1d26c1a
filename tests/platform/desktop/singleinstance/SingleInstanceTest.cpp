#include "platform/desktop/SingleInstance.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dp {
namespace {

using Role = SingleInstance::Role;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started"; }

    test::PrivateBus bus;
};

TEST_F(SingleInstanceTest, TheFirstLaunchOwnsTheNameAndWithoutABusEveryLaunchRunsAlone)
{
    QDBusConnection connection = bus.connect();
    SingleInstance first(connection);
    EXPECT_EQ(first.claim({}), Role::primary);
    EXPECT_TRUE(connection.interface()->isServiceRegistered(SingleInstance::serviceName).value());

    SingleInstance unconnected(QDBusConnection(QStringLiteral("no such connection")));
    EXPECT_EQ(unconnected.claim({QStringLiteral("/videos/a.mp4")}), Role::standalone);
}

// The running program answers from its event loop, which here is held up for the whole call (both launches share
// this thread): no answer comes in time, yet the request waits in its queue. The later launch must not run a second
// program beside it, and the files reach the running one once its loop turns.
TEST_F(SingleInstanceTest, ARunningProgramTooBusyToAnswerInTimeStillGetsTheFiles)
{
    SingleInstance first(bus.connect());
    ASSERT_EQ(first.claim({}), Role::primary);
    QSignalSpy opened(&first, &SingleInstance::openRequested);

    const QStringList files{QStringLiteral("/videos/a.mp4"), QStringLiteral("/videos/b.mov")};
    SingleInstance later(bus.connect(), nullptr, 200);
    EXPECT_EQ(later.claim(files), Role::handedOver);
    ASSERT_TRUE(test::waitUntil([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened.first().value(0).toStringList(), files);
}

} // namespace
} // namespace dp
