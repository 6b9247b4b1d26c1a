/*
 * Runs a private dbus-daemon from a configuration it writes into a temporary folder, and hands out
 * named Qt connections to it. The address the daemon prints on its first line is what isRunning
 * and connect rely on.
 */
#include "tests/support/PrivateBus.h"

#include <QDBusMessage>
#include <QFile>

namespace dp::test {

namespace {
// Shared by all buses in the process so that each connection name is new, since Qt keys
// connections by name.
int busCount = 0;
}

PrivateBus::PrivateBus()
{
    if (!folder_.isValid())
        return;
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Any peer may own any name, send anywhere and eavesdrop; %1 puts the listening socket in the
    // private folder.
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(folder_.path())
                   .toUtf8());
    file.close();

    daemon_ = std::make_unique<HelperProcess>(
        QStringLiteral("dbus-daemon"),
        QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    address_ = daemon_->firstLine();
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : connectionNames_)
        QDBusConnection::disconnectFromBus(name);
}

QDBusConnection PrivateBus::connect()
{
    const QString name = QStringLiteral("dp-private-bus-%1").arg(++busCount);
    connectionNames_.append(name);
    return QDBusConnection::connectToBus(address_, name);
}

void PrivateBus::sync(const QDBusConnection& connection)
{
    // A blocking call answered by the daemon itself: messages on this connection are sent in
    // order, so earlier ones are routed before the reply comes.
    connection.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                   QStringLiteral("/org/freedesktop/DBus"),
                                                   QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
}

} // namespace dp::test
