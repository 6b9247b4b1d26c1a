/*
 * Asks the desktop's file manager service over D-Bus, without waiting, to show a file. When the
 * bus is not connected, or the answer is an error or a timeout, the file's folder goes to the
 * open-folder callback instead. Each call gets a watcher owned by this object, which deletes
 * itself after the answer.
 */
#include "platform/desktop/FreedesktopFileManager.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>

namespace dp {

const QString FreedesktopFileManager::service = QStringLiteral("org.freedesktop.FileManager1");
const QString FreedesktopFileManager::objectPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString FreedesktopFileManager::interface = QStringLiteral("org.freedesktop.FileManager1");

FreedesktopFileManager::FreedesktopFileManager(QDBusConnection bus, std::function<void(const QUrl&)> openFolder,
                                               QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openFolder_(std::move(openFolder))
{
}

void FreedesktopFileManager::showItem(const QString& path)
{
    // An empty path does nothing, not even the folder fallback.
    if (path.isEmpty())
        return;
    if (!bus_.isConnected()) {
        openFolderOf(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, interface, QStringLiteral("ShowItems"));
    // The file as a URI (so any name survives the trip), and no start-up notification id.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // The watcher is parented to this object, so it and its connection go if the object is
    // destroyed before the answer.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, answerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, path](QDBusPendingCallWatcher* answered) {
        answered->deleteLater();
        if (answered->isError())
            openFolderOf(path);
    });
}

void FreedesktopFileManager::openFolderOf(const QString& path)
{
    // The folder is the file's containing directory ("/home/a/p.png" gives "/home/a"); with no
    // callback set, nothing opens.
    if (openFolder_)
        openFolder_(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace dp
