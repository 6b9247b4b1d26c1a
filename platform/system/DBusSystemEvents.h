#pragma once

#include "platform/system/BusNameOwner.h"
#include "platform/system/BusPropertyWatch.h"
#include "platform/system/BusSignalWatch.h"
#include "platform/system/SystemEvents.h"

#include <QDBusConnection>
#include <QObject>

namespace dp {

// Lock, sleep, session and power events from the desktop's D-Bus services:
// - session bus: ActiveChanged of org.freedesktop.ScreenSaver and org.gnome.ScreenSaver (locked / unlocked);
// - system bus, logind: PrepareForSleep (going to sleep / woken) and the session's LockedHint (locked / unlocked)
//   and Active (became active / resigned); the session is found by its id, else by this process;
// - system bus: UPower's OnBattery (the providing power source) and power-profiles-daemon's ActiveProfile
//   ("power-saver" is Low Power Mode).
// Signals count only when the current owner of the service's well-known name sent them. Nothing blocks: the
// owners and the properties are read asynchronously, and a service that is missing or never answers leaves its
// state at the assumed value (unlocked, active session, mains power, Low Power Mode off).
class DBusSystemEvents final : public QObject, public SystemEventSource, public PowerStatus {
    Q_OBJECT
public:
    // `sessionId`: the login session to follow ($XDG_SESSION_ID), empty to look it up by `pid`.
    DBusSystemEvents(const QDBusConnection& sessionBus, const QDBusConnection& systemBus, QString sessionId,
                     quint32 pid, QObject* parent = nullptr);

    // Installs the handlers; a locked or inactive session already known is reported at once.
    void start(SystemEventHandlers handlers) override;
    std::optional<QString> providingPowerSourceType() const override;
    bool isLowPowerModeEnabled() const override;

private:
    void findSession();
    void sessionPropertyChanged(const QString& property, const QVariant& value);
    void call(const std::function<void()>& handler) const;

    QDBusConnection systemBus_;
    QString sessionId_;
    quint32 pid_;
    SystemEventHandlers handlers_;

    BusNameOwner freedesktopScreenSaver_;
    BusNameOwner gnomeScreenSaver_;
    BusNameOwner login_;
    BusNameOwner upower_;
    BusNameOwner powerProfiles_;
    BusSignalWatch freedesktopActive_;
    BusSignalWatch gnomeActive_;
    BusSignalWatch prepareForSleep_;
    BusPropertyWatch session_;
    BusPropertyWatch battery_;
    BusPropertyWatch profile_;
    bool sessionLookupStarted_ = false;
    bool lowPowerMode_ = false;
};

} // namespace dp
