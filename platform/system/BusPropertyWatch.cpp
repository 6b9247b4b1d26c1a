/*
 * Keeps a map of followed properties, seeded with the assumed values. A full GetAll read runs once
 * both the path is set and the service has an owner, whichever comes second. Each later owner also
 * triggers a read. After that, PropertiesChanged updates single values, and a property that is
 * only invalidated forces a full reread. store emits valueChanged only when a value really
 * differs.
 */
#include "platform/system/BusPropertyWatch.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace dp {

namespace {
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

QVariant unwrapped(const QVariant& value)
{
    // Values arrive wrapped in QDBusVariant. Unwrapping them lets them compare equal to plain
    // assumed values, such as a bool true.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return qvariant_cast<QDBusVariant>(value).variant();
    return value;
}
} // namespace

BusPropertyWatch::BusPropertyWatch(const QDBusConnection& bus, BusNameOwner& service, QString interface,
                                   QVariantMap assumed, QObject* parent)
    : QObject(parent), bus_(bus), service_(&service), interface_(std::move(interface)), values_(std::move(assumed))
{
    connect(&service, &BusNameOwner::ownerChanged, this, [this](const QString& owner) {
        // When the service loses its owner, the last values are kept.
        if (!owner.isEmpty())
            readAll();
    });
}

void BusPropertyWatch::setPath(const QString& path)
{
    // A second path is ignored. An empty path, or a disconnected bus, leaves the watch idle, and a
    // later call may still set the path.
    if (!path_.isEmpty() || path.isEmpty() || !bus_.isConnected())
        return;
    path_ = path;
    // Every sender is let through here and checked against the owner in the slot.
    bus_.connect(QString(), path_, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                 SLOT(propertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    // If the owner is not known yet, the ownerChanged hook does the read later.
    if (service_ && !service_->owner().isEmpty())
        readAll();
}

void BusPropertyWatch::propertiesChanged(const QString& interface, const QVariantMap& changed,
                                         const QStringList& invalidated, const QDBusMessage& message)
{
    if (!service_ || !service_->isOwner(message.service()) || interface != interface_ || message.path() != path_)
        return;
    bool reread = false;
    // Only followed keys are looked at, so unknown properties in the signal are never added to the
    // map.
    for (const QString& property : values_.keys()) {
        if (const auto it = changed.constFind(property); it != changed.constEnd())
            store(property, unwrapped(*it));
        else if (invalidated.contains(property))
            reread = true;
    }
    if (reread)
        readAll();
}

void BusPropertyWatch::readAll()
{
    if (path_.isEmpty() || !service_)
        return;
    QDBusMessage ask = QDBusMessage::createMethodCall(service_->name(), path_, propertiesInterface,
                                                      QStringLiteral("GetAll"));
    ask << interface_;
    // Each read takes a new serial, so only the latest reply applies. With reads 1 and 2 in
    // flight, reply 1 sees serial 2 and is dropped.
    const quint64 serial = ++readSerial_;
    auto* pending = new QDBusPendingCallWatcher(bus_.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, serial](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *call;
        if (serial != readSerial_ || reply.isError())
            return;
        // This is set even if the reply lacks some followed properties, which then keep their
        // earlier values.
        hasRead_ = true;
        const QVariantMap all = reply.value();
        for (const QString& property : values_.keys()) {
            if (const auto it = all.constFind(property); it != all.constEnd())
                store(property, unwrapped(*it));
        }
    });
}

void BusPropertyWatch::store(const QString& property, const QVariant& value)
{
    if (values_.value(property) == value)
        return;
    values_.insert(property, value);
    emit valueChanged(property, value);
}

} // namespace dp
