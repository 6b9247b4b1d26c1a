#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <map>

namespace dp::test {

// A bus peer standing in for a system service: it may own a well-known name, answers Properties.Get/GetAll from
// the values it is given and other method calls through handlers, and sends signals when told to.
class FakeBusService final : public QDBusVirtualObject {
    Q_OBJECT
public:
    using MethodHandler = std::function<QDBusMessage(const QDBusMessage& call)>;

    // `connection`: a connection of its own. `name`: the well-known name to own; empty for none.
    FakeBusService(QDBusConnection connection, const QString& name = QString());
    ~FakeBusService() override;

    QDBusConnection connection() const { return connection_; }
    QString uniqueName() const { return connection_.baseService(); }
    // Takes over the well-known name from its current owner. Names are released when this goes.
    bool ownName(const QString& name);
    void releaseName(const QString& name);

    // Sets a property value, quietly or announced with PropertiesChanged.
    void setPropertyValue(const QString& path, const QString& interface, const QString& property, const QVariant& value);
    void changePropertyValue(const QString& path, const QString& interface, const QString& property,
                        const QVariant& value);
    void handleMethod(const QString& interface, const QString& member, MethodHandler handler);
    void emitSignal(const QString& path, const QString& interface, const QString& name, const QVariantList& arguments);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection connection_;
    QStringList ownedNames_;
    std::map<std::pair<QString, QString>, QVariantMap> properties_; // (path, interface) → values
    std::map<std::pair<QString, QString>, MethodHandler> methods_;  // (interface, member) → handler
};

} // namespace dp::test
