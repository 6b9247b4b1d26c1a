/*
 * Plays a bus peer from one virtual object registered at the root with SubPath, so calls to any
 * object path on its connection reach handleMessage. Properties.Get and GetAll are answered from a
 * map of values per (path, interface) that the test fills. Other calls go through handlers keyed
 * by (interface, member), and a call that neither covers is refused by returning false. Owned
 * names are recorded so the destructor can give them back.
 */
#include "tests/support/FakeBusService.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>

namespace dp::test {

namespace {
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
}

FakeBusService::FakeBusService(QDBusConnection connection, const QString& name) : connection_(std::move(connection))
{
    connection_.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
    if (!name.isEmpty())
        ownName(name);
}

FakeBusService::~FakeBusService()
{
    connection_.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
    for (const QString& name : ownedNames_)
        connection_.interface()->unregisterService(name);
}

bool FakeBusService::ownName(const QString& name)
{
    // ReplaceExistingService takes the name from an owner that allows replacement, and
    // AllowReplacement lets a later peer take it in turn; a queued or failed request is not
    // recorded.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = connection_.interface()->registerService(
        name, QDBusConnectionInterface::ReplaceExistingService, QDBusConnectionInterface::AllowReplacement);
    if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
        return false;
    ownedNames_.append(name);
    return true;
}

void FakeBusService::releaseName(const QString& name)
{
    connection_.interface()->unregisterService(name);
    ownedNames_.removeAll(name);
}

void FakeBusService::setPropertyValue(const QString& path, const QString& interface, const QString& property,
                                 const QVariant& value)
{
    properties_[{path, interface}].insert(property, value);
}

void FakeBusService::changePropertyValue(const QString& path, const QString& interface, const QString& property,
                                    const QVariant& value)
{
    setPropertyValue(path, interface, property, value);
    // Sent after the stored value changes, so a listener that re-reads the property gets the new
    // value; the empty list is the invalidated names.
    emitSignal(path, propertiesInterface, QStringLiteral("PropertiesChanged"),
               {interface, QVariantMap{{property, value}}, QStringList()});
}

void FakeBusService::handleMethod(const QString& interface, const QString& member, MethodHandler handler)
{
    methods_[{interface, member}] = std::move(handler);
}

void FakeBusService::emitSignal(const QString& path, const QString& interface, const QString& name,
                                const QVariantList& arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    connection_.send(signal);
}

QString FakeBusService::introspect(const QString&) const
{
    return QString();
}

bool FakeBusService::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QVariantList arguments = message.arguments();
    if (message.interface() == propertiesInterface && !arguments.isEmpty()) {
        const auto found = properties_.find({message.path(), arguments.at(0).toString()});
        // An unknown (path, interface) pair counts as having no properties: GetAll answers an
        // empty map, not an error.
        const QVariantMap values = found == properties_.end() ? QVariantMap() : found->second;
        if (message.member() == QLatin1String("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(values)));
            return true;
        }
        if (message.member() == QLatin1String("Get") && arguments.size() == 2) {
            const auto value = values.constFind(arguments.at(1).toString());
            // Get's reply must be a variant, hence the QDBusVariant wrap; a missing property
            // answers UnknownProperty.
            if (value == values.constEnd())
                connection.send(message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no property")));
            else
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(*value))));
            return true;
        }
    }
    // Properties members other than Get and GetAll, such as Set, also reach here and need a
    // handler of their own.
    if (const auto method = methods_.find({message.interface(), message.member()}); method != methods_.end()) {
        connection.send(method->second(message));
        return true;
    }
    return false;
}

} // namespace dp::test
