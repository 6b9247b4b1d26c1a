#pragma once

#include "tests/support/HelperProcess.h"

#include <QDBusConnection>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace dp::test {

// A dbus-daemon of the test's own, on a socket in a private folder, without service activation. It stands in
// for the session bus and the system bus alike. Stopped when this goes.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isRunning() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }

    // A new connection to the bus (each has its own unique name); closed when the bus stops.
    QDBusConnection connect();
    // A round trip to the bus daemon on `connection`: what it sent before has been routed, and what was routed
    // to it before has arrived.
    static void sync(const QDBusConnection& connection);

private:
    QTemporaryDir folder_;
    std::unique_ptr<HelperProcess> daemon_;
    QString address_;
    QStringList connectionNames_;
};

} // namespace dp::test
