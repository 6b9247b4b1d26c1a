/*
 * Subscribes to one signal from any sender and filters in the slot by the current owner and the
 * exact path, interface and member, passing the Boolean to the callback.
 */
#include "platform/system/BusSignalWatch.h"

namespace dp {

BusSignalWatch::BusSignalWatch(const QDBusConnection& bus, BusNameOwner& service, const QString& path,
                               const QString& interface, const QString& signal, std::function<void(bool)> received,
                               QObject* parent)
    : QObject(parent), service_(&service), path_(path), interface_(interface), signal_(signal),
      received_(std::move(received))
{
    // Without a connection there is no subscription, and the callback is never called.
    if (!bus.isConnected())
        return;
    // Every sender is let through here and checked against the owner in the slot.
    QDBusConnection(bus).connect(QString(), path, interface, signal, this, SLOT(signalled(bool, QDBusMessage)));
}

void BusSignalWatch::signalled(bool value, const QDBusMessage& message)
{
    // service_ becomes null when the owner tracker is destroyed, and from then on every signal is
    // dropped.
    if (!service_ || !service_->isOwner(message.service()) || message.path() != path_
        || message.interface() != interface_ || message.member() != signal_)
        return;
    if (received_)
        received_(value);
}

} // namespace dp
