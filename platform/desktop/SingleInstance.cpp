#include "platform/desktop/SingleInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusReply>

namespace dp {

const QString SingleInstance::serviceName = QStringLiteral("org.driftpane.Driftpane");
const QString SingleInstance::objectPath = QStringLiteral("/org/driftpane/Driftpane");

SingleInstance::SingleInstance(QDBusConnection connection, QObject* parent, int answerTimeoutMs)
    : QObject(parent), connection_(std::move(connection)), answerTimeoutMs_(answerTimeoutMs)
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
    const QDBusMessage answer = connection_.call(call, QDBus::Block, answerTimeoutMs_);
    if (answer.type() == QDBusMessage::ReplyMessage)
        return Role::handedOver;
    // No answer in time (or the owner left without one): while the name still has its owner, the request waits in
    // that program's queue, and running a second program beside it would put a second wallpaper on the screen.
    const bool noAnswer = answer.type() == QDBusMessage::ErrorMessage &&
                          QDBusError(answer).type() == QDBusError::NoReply;
    if (noAnswer && connection_.interface()->isServiceRegistered(serviceName).value())
        return Role::handedOver;
    return Role::standalone;
}

void SingleInstance::Open(const QStringList& paths)
{
    emit openRequested(paths);
}

} // namespace dp
