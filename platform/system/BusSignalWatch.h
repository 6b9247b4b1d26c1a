#pragma once

#include "platform/system/BusNameOwner.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <functional>

namespace dp {

// Receives one signal with a single Boolean argument (a screen saver's ActiveChanged, logind's PrepareForSleep)
// from one object, and passes it on only when the service's current owner sent it.
class BusSignalWatch final : public QObject {
    Q_OBJECT
public:
    BusSignalWatch(const QDBusConnection& bus, BusNameOwner& service, const QString& path, const QString& interface,
                   const QString& signal, std::function<void(bool)> received, QObject* parent = nullptr);

private slots:
    void signalled(bool value, const QDBusMessage& message);

private:
    QPointer<BusNameOwner> service_;
    QString path_;
    QString interface_;
    QString signal_;
    std::function<void(bool)> received_;
};

} // namespace dp
