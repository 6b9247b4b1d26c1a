/*
 * Turns session-bus and system-bus activity into the program's system event handlers. Signal
 * watches cover the two screen savers' ActiveChanged and logind's PrepareForSleep. Property
 * watches cover the logind session's Active and LockedHint, UPower's OnBattery and the power
 * profile's ActiveProfile. A name owner tracks each service. The UPower and profile paths are
 * fixed, while the session path is looked up from logind once logind has an owner. Handlers arrive
 * only in start(); until then call() drops every event, and start replays the session's locked and
 * inactive state.
 */
#include "platform/system/DBusSystemEvents.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace dp {

namespace {
const QString loginService = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString active = QStringLiteral("Active");
const QString lockedHint = QStringLiteral("LockedHint");
const QString onBattery = QStringLiteral("OnBattery");
const QString activeProfile = QStringLiteral("ActiveProfile");
const QString activeChanged = QStringLiteral("ActiveChanged");
} // namespace

DBusSystemEvents::DBusSystemEvents(const QDBusConnection& sessionBus, const QDBusConnection& systemBus,
                                   QString sessionId, quint32 pid, QObject* parent)
    : QObject(parent), systemBus_(systemBus), sessionId_(std::move(sessionId)), pid_(pid),
      freedesktopScreenSaver_(sessionBus, QStringLiteral("org.freedesktop.ScreenSaver"), this),
      gnomeScreenSaver_(sessionBus, QStringLiteral("org.gnome.ScreenSaver"), this),
      login_(systemBus, loginService, this), upower_(systemBus, QStringLiteral("org.freedesktop.UPower"), this),
      powerProfiles_(systemBus, QStringLiteral("net.hadess.PowerProfiles"), this),
      freedesktopActive_(sessionBus, freedesktopScreenSaver_, QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), activeChanged,
                         [this](bool on) { call(on ? handlers_.screenLocked : handlers_.screenUnlocked); }, this),
      gnomeActive_(sessionBus, gnomeScreenSaver_, QStringLiteral("/org/gnome/ScreenSaver"),
                   QStringLiteral("org.gnome.ScreenSaver"), activeChanged,
                   [this](bool on) { call(on ? handlers_.screenLocked : handlers_.screenUnlocked); }, this),
      prepareForSleep_(systemBus, login_, loginPath, loginManager, QStringLiteral("PrepareForSleep"),
                       [this](bool sleeping) { call(sleeping ? handlers_.systemWillSleep : handlers_.systemDidWake); },
                       this),
      session_(systemBus, login_, QStringLiteral("org.freedesktop.login1.Session"),
               QVariantMap{{active, true}, {lockedHint, false}}, this),
      battery_(systemBus, upower_, QStringLiteral("org.freedesktop.UPower"), QVariantMap{{onBattery, false}}, this),
      profile_(systemBus, powerProfiles_, QStringLiteral("net.hadess.PowerProfiles"),
               QVariantMap{{activeProfile, QString()}}, this)
{
    // The paths are set at once, and the reads wait until each service's owner is known.
    battery_.setPath(QStringLiteral("/org/freedesktop/UPower"));
    profile_.setPath(QStringLiteral("/net/hadess/PowerProfiles"));
    // OnBattery is the only followed property here. A first read of true differs from the assumed
    // false and reports a change, while a first read of false reports nothing.
    connect(&battery_, &BusPropertyWatch::valueChanged, this, [this] { call(handlers_.powerSourcesChanged); });
    // Only a switch into or out of the power saver is a change of Low Power Mode.
    connect(&profile_, &BusPropertyWatch::valueChanged, this, [this] {
        // A switch from "balanced" to "performance" changes the value but not lowPower, so no
        // handler runs.
        const bool lowPower = isLowPowerModeEnabled();
        if (lowPower == lowPowerMode_)
            return;
        lowPowerMode_ = lowPower;
        call(handlers_.powerStateChanged);
    });
    connect(&session_, &BusPropertyWatch::valueChanged, this, &DBusSystemEvents::sessionPropertyChanged);
    // The lookup starts only once logind has an owner, and findSession makes sure it runs only
    // once.
    connect(&login_, &BusNameOwner::ownerChanged, this, [this](const QString& owner) {
        if (!owner.isEmpty())
            findSession();
    });
}

void DBusSystemEvents::start(SystemEventHandlers handlers)
{
    handlers_ = std::move(handlers);
    // With the assumed values (active, not locked) nothing is called. Only state read before start
    // that differs from them is replayed.
    if (session_.value(lockedHint).toBool())
        call(handlers_.screenLocked);
    if (!session_.value(active).toBool())
        call(handlers_.sessionResigned);
}

std::optional<QString> DBusSystemEvents::providingPowerSourceType() const
{
    // Until UPower has answered, no power source is reported, rather than the assumed AC.
    if (!battery_.hasRead())
        return std::nullopt;
    return battery_.value(onBattery).toBool() ? batteryPower : acPower;
}

bool DBusSystemEvents::isLowPowerModeEnabled() const
{
    return profile_.value(activeProfile).toString() == QLatin1String("power-saver");
}

void DBusSystemEvents::findSession()
{
    // Once the lookup has started, a new logind owner does not repeat it. setPath would ignore a
    // second path anyway.
    if (sessionLookupStarted_)
        return;
    sessionLookupStarted_ = true;

    // Builds GetSession with the session id, or GetSessionByPID with the process id.
    auto ask = [this](bool byId) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            loginService, loginPath, loginManager,
            byId ? QStringLiteral("GetSession") : QStringLiteral("GetSessionByPID"));
        if (byId)
            message << sessionId_;
        else
            message << pid_;
        return new QDBusPendingCallWatcher(systemBus_.asyncCall(message), this);
    };
    // Returns false on error so that the caller can fall back. The watcher is deleted either way.
    auto found = [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *call;
        if (reply.isError())
            return false;
        session_.setPath(reply.value().path());
        return true;
    };

    if (sessionId_.isEmpty()) {
        connect(ask(false), &QDBusPendingCallWatcher::finished, this, found);
        return;
    }
    // The session id is tried first, and the process id is tried if that fails. If both fail, the
    // session stays unwatched and keeps its assumed values.
    connect(ask(true), &QDBusPendingCallWatcher::finished, this, [this, ask, found](QDBusPendingCallWatcher* call) {
        if (!found(call))
            connect(ask(false), &QDBusPendingCallWatcher::finished, this, found);
    });
}

void DBusSystemEvents::sessionPropertyChanged(const QString& property, const QVariant& value)
{
    // Other properties are ignored, though only these two are followed.
    if (property == lockedHint)
        call(value.toBool() ? handlers_.screenLocked : handlers_.screenUnlocked);
    else if (property == active)
        call(value.toBool() ? handlers_.sessionBecameActive : handlers_.sessionResigned);
}

// Handlers left empty are skipped, as are all events that come before start.
void DBusSystemEvents::call(const std::function<void()>& handler) const
{
    if (handler)
        handler();
}

} // namespace dp
