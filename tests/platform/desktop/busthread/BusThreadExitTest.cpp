#include "platform/desktop/BusThreadExit.h"
#include "tests/support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace dp;

namespace {

void say(const char* text)
{
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::char_traits<char>::length(text));
}

// Lives on the bus thread and goes as that thread ends, slowly, as a thread does that the system lets wait.
struct SlowEnding {
    ~SlowEnding()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        say("the bus thread has ended\n");
    }
};

void slowEndingOnThisThread()
{
    static thread_local SlowEnding ending;
    (void)ending;
}

void exitGoesOn()
{
    say("the exit goes on\n");
}

// Connects to the session bus for the first time, as the program's main() does, makes the bus thread's end slow
// and exits the process.
[[noreturn]] void runAndExit(const QString& busAddress)
{
    std::atexit(exitGoesOn); // registered first, so it runs after the program's own exit functions
    waitForTheBusThreadAtExit();
    qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8());
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        std::exit(2);
    QMetaObject::invokeMethod(bus.interface(), &slowEndingOnThisThread, Qt::BlockingQueuedConnection);
    noteTheBusThread(bus);
    std::exit(0);
}

} // namespace

TEST(BusThreadExit, TheExitWaitsUntilTheBusThreadHasEnded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());

    EXPECT_EXIT(runAndExit(bus.address()), ::testing::ExitedWithCode(0),
                "the bus thread has ended\n(.*\n)*the exit goes on\n");
}
