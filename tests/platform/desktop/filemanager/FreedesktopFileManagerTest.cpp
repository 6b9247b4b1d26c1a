/*
 * Tests FreedesktopFileManager on a private D-Bus daemon. A FakeBusService registered under the
 * file manager's service name records the object path, signature, URIs and startup id of each
 * ShowItems call, and replies with an error when given one. The adapter is built with a callback
 * that records the folders it opens itself. The tests check that a file is requested by its
 * percent-encoded file URI, and that its folder opens when no service exists, the service fails or
 * the connection is not connected, but not once the adapter has been destroyed.
 */
#include "platform/desktop/FreedesktopFileManager.h"
#include "tests/support/FakeBusService.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

namespace dp {
namespace {

using test::FakeBusService;
using test::waitUntil;

class FreedesktopFileManagerTest : public ::testing::Test {
protected:
    // Every test needs the private daemon running; an ASSERT here stops the test before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started"; }

    // A file manager that answers ShowItems with `error` (none: success) and remembers what it was asked.
    std::unique_ptr<FakeBusService> fileManagerService(const QString& error = QString())
    {
        // The service gets its own connection, apart from the client's, so calls cross the daemon
        // as they would between two processes.
        auto service = std::make_unique<FakeBusService>(bus.connect(), FreedesktopFileManager::service);
        service->handleMethod(FreedesktopFileManager::interface, QStringLiteral("ShowItems"),
                              [this, error](const QDBusMessage& call) {
                                  // D-Bus signature "ass" means an array of strings followed by a
                                  // string: the URIs, then the startup id.
                                  calls << call.path() + QLatin1Char(' ') + call.signature();
                                  shownUris << call.arguments().value(0).toStringList();
                                  startupIds << call.arguments().value(1).toString();
                                  // An empty error means a plain success reply.
                                  if (!error.isEmpty())
                                      return call.createErrorReply(error, QStringLiteral("no"));
                                  return call.createReply();
                              });
        return service;
    }
    std::unique_ptr<FreedesktopFileManager> fileManager(QDBusConnection connection)
    {
        // The callback is how the adapter opens a folder itself; it only records the folder here.
        return std::make_unique<FreedesktopFileManager>(connection, [this](const QUrl& folder) { openedFolders << folder; });
    }

    // Lets what `service` has sent reach `client` and be handled there.
    static void settle(const FakeBusService& service, const QDBusConnection& client)
    {
        // Syncing both connections and then running the event loop lets the client handle the
        // reply. Without this, a later check that no folder opened could pass just because the
        // reply had not arrived yet.
        test::PrivateBus::sync(service.connection());
        test::PrivateBus::sync(client);
        QCoreApplication::processEvents();
    }

    test::PrivateBus bus;
    QStringList calls;
    QStringList shownUris;
    QStringList startupIds;
    QList<QUrl> openedFolders;
};

TEST_F(FreedesktopFileManagerTest, AskTheFileManagerToShowTheFileByItsUri)
{
    auto service = fileManagerService();
    const QDBusConnection client = bus.connect();
    auto files = fileManager(client);

    // The space, percent sign and hash in the path must come out percent-encoded in the URI (see
    // the expectation below).
    files->showItem(QStringLiteral("/home/me/Videos/Beach at 5% #1.mp4"));
    ASSERT_TRUE(waitUntil([&] { return !calls.isEmpty(); }));
    EXPECT_EQ(calls, QStringList{QStringLiteral("/org/freedesktop/FileManager1 ass")});
    EXPECT_EQ(shownUris, QStringList{QStringLiteral("file:///home/me/Videos/Beach%20at%205%25%20%231.mp4")});
    // The startup id is sent as an empty string.
    EXPECT_EQ(startupIds, QStringList{QString()});
    // Settling first makes sure the success reply has been handled before checking that no folder
    // opened.
    settle(*service, client);
    EXPECT_TRUE(openedFolders.isEmpty()) << "the file manager answered";
}

TEST_F(FreedesktopFileManagerTest, WithoutAFileManagerTheFolderOpens)
{
    auto files = fileManager(bus.connect());
    files->showItem(QStringLiteral("/home/me/Videos/Beach.mp4"));
    ASSERT_TRUE(waitUntil([&] { return !openedFolders.isEmpty(); }));
    EXPECT_EQ(openedFolders, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/home/me/Videos"))});
}

TEST_F(FreedesktopFileManagerTest, AFileManagerThatFailsOpensTheFolderInstead)
{
    auto service = fileManagerService(QStringLiteral("org.freedesktop.DBus.Error.Failed"));
    auto files = fileManager(bus.connect());
    files->showItem(QStringLiteral("/srv/clips/Rain.mov"));
    ASSERT_TRUE(waitUntil([&] { return !openedFolders.isEmpty(); }));
    EXPECT_EQ(calls.size(), 1);
    EXPECT_EQ(openedFolders, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/clips"))});
}

// On a connection that is not connected, the folder opens synchronously inside showItem, without
// waiting.
TEST_F(FreedesktopFileManagerTest, WithoutASessionBusTheFolderOpensAtOnce)
{
    auto files = fileManager(QDBusConnection(QStringLiteral("not connected")));
    files->showItem(QStringLiteral("/srv/clips/Rain.mov"));
    EXPECT_EQ(openedFolders, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/srv/clips"))});
}

TEST_F(FreedesktopFileManagerTest, AnAnswerAfterTheAdapterIsGoneDoesNothing)
{
    auto service = fileManagerService(QStringLiteral("org.freedesktop.DBus.Error.Failed"));
    const QDBusConnection client = bus.connect();
    auto files = fileManager(client);
    files->showItem(QStringLiteral("/srv/clips/Rain.mov"));
    // The adapter is gone before the error reply arrives; that reply would otherwise open the
    // folder.
    files.reset();
    ASSERT_TRUE(waitUntil([&] { return !calls.isEmpty(); }));
    settle(*service, client);
    EXPECT_TRUE(openedFolders.isEmpty());
}

} // namespace
} // namespace dp
