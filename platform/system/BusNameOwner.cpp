/*
 * Tracks a name's owner by combining an owner-change watcher with one asynchronous GetNameOwner
 * query. An announced change always beats the query's answer, which may be stale by the time it
 * arrives. setOwner emits only on a real change.
 */
#include "platform/system/BusNameOwner.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace dp {

BusNameOwner::BusNameOwner(const QDBusConnection& bus, QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)), watcher_(name_, bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    // On a disconnected bus nothing is hooked up, so the owner stays empty and isOwner is false
    // for every sender.
    if (!bus.isConnected())
        return;
    connect(&watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString&, const QString& newOwner) {
                if (service != name_)
                    return;
                changeSeen_ = true;
                setOwner(newOwner);
            });

    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("GetNameOwner"));
    ask << name_;
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        // A change announced meanwhile is newer than this answer.
        const QDBusPendingReply<QString> reply = *call;
        // An error, as when the name has no owner, leaves the owner empty until a change is
        // announced.
        if (changeSeen_ || reply.isError())
            return;
        setOwner(reply.value());
    });
}

void BusNameOwner::setOwner(const QString& owner)
{
    // Repeated announcements of the same owner are swallowed.
    if (owner == owner_)
        return;
    owner_ = owner;
    emit ownerChanged(owner_);
}

} // namespace dp
