#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

namespace dp {

// Follows which connection owns a well-known bus name, so that signals can be accepted only from that owner.
// The first owner is asked for without blocking; until the answer comes nothing is accepted.
class BusNameOwner final : public QObject {
    Q_OBJECT
public:
    BusNameOwner(const QDBusConnection& bus, QString name, QObject* parent = nullptr);

    const QString& name() const { return name_; }
    // The owner's unique name, empty while the name has no owner.
    const QString& owner() const { return owner_; }
    // True when `sender` (a message's unique sender name) is the current owner.
    bool isOwner(const QString& sender) const { return !owner_.isEmpty() && sender == owner_; }

signals:
    // The name got a new owner, or lost its owner (empty).
    void ownerChanged(const QString& owner);

private:
    void setOwner(const QString& owner);

    QString name_;
    QString owner_;
    QDBusServiceWatcher watcher_;
    bool changeSeen_ = false;
};

} // namespace dp
