#include "platform/desktop/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace dp {

const QString SingleInstance::serviceName = QStringLiteral("org.driftpane.Driftpane");
const QString SingleInstance::objectPath = QStringLiteral("/org/driftpane/Driftpane");

SingleInstance::SingleInstance(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection))
{
}

SingleInstance::~SingleInstance()
{
    if (registered_) {
        connection_.unregisterObject(objectPath);
        connection_.unregisterService(serviceName);
    }
}

SingleInstance::Role SingleInstance::claim(const QStringList& paths)
{
    if (!connection_.isConnected() || !connection_.interface())
        return Role::standalone;

    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = connection_.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        registered_ = connection_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
        return Role::primary;
    }

    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, QStringLiteral("Open"));
    call << paths;
    const QDBusMessage answer = connection_.call(call, QDBus::Block, 5000);
    return answer.type() == QDBusMessage::ReplyMessage ? Role::handedOver : Role::standalone;
}

void SingleInstance::Open(const QStringList& paths)
{
    emit openRequested(paths);
}

} // namespace dp
