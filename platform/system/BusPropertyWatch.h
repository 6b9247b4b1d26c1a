#pragma once

#include "platform/system/BusNameOwner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

namespace dp {

// Follows some properties of one interface of one object of a bus service: read once the service and the
// object are known (without blocking), then kept up to date from PropertiesChanged signals sent by the
// service's current owner. Signals from anyone else are ignored.
class BusPropertyWatch final : public QObject {
    Q_OBJECT
public:
    // `assumed` names the properties to follow, with the values held until the service gives others.
    BusPropertyWatch(const QDBusConnection& bus, BusNameOwner& service, QString interface, QVariantMap assumed,
                     QObject* parent = nullptr);

    // The object to watch; nothing is watched until it is set. Set once.
    void setPath(const QString& path);
    QVariant value(const QString& property) const { return values_.value(property); }
    // True once the service has given the values.
    bool hasRead() const { return hasRead_; }

signals:
    // A followed property took a new value.
    void valueChanged(const QString& property, const QVariant& value);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated,
                           const QDBusMessage& message);

private:
    void readAll();
    void store(const QString& property, const QVariant& value);

    QDBusConnection bus_;
    QPointer<BusNameOwner> service_;
    QString interface_;
    QString path_;
    QVariantMap values_;
    bool hasRead_ = false;
    quint64 readSerial_ = 0;
};

} // namespace dp
