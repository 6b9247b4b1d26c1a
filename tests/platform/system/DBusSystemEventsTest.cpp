/*
 * Tests DBusSystemEvents against fake services on a private D-Bus daemon, seen through a
 * SystemMonitor whose change and resume callbacks are counted. Each test first creates the fakes
 * it needs: screen savers, logind, UPower and power profiles. It then calls startMonitor, which
 * opens two bus connections, builds the events source over them, starts the monitor and settles
 * the bus so start-up queries have been answered. The test then emits signals or changes
 * properties on the fakes, waits for the monitor's flags to follow, and checks the change and
 * resume counts. A fake that owns its name before the start is seen from the start.
 */
#include "engine/SystemMonitor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/system/DBusSystemEvents.h"
#include "tests/support/FakeBusService.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/WaitUntil.h"

#include <QCoreApplication>
#include <QDBusObjectPath>
#include <gtest/gtest.h>

#include <memory>

namespace dp {
namespace {

using test::FakeBusService;
using test::waitUntil;

// Bus names, object paths and interfaces the fakes take and the events source watches; sessionPath
// is the object the fake logind answers with for session "c7".
const QString freedesktopSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString freedesktopSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString gnomeSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString gnomeSaverPath = QStringLiteral("/org/gnome/ScreenSaver");
const QString login = QStringLiteral("org.freedesktop.login1");
const QString loginPath = QStringLiteral("/org/freedesktop/login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c7");
const QString upower = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString profiles = QStringLiteral("net.hadess.PowerProfiles");
const QString profilesPath = QStringLiteral("/net/hadess/PowerProfiles");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// The process id handed to DBusSystemEvents, and the only one the fake logind's GetSessionByPID
// recognises.
constexpr quint32 ourPid = 4242;

class DBusSystemEventsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bus.isRunning()) << "dbus-daemon could not be started"; }

    // Each call opens a new connection to the private bus, so every fake is a distinct peer; with
    // an empty name it owns no well-known name, like the rogue peer below.
    std::unique_ptr<FakeBusService> service(const QString& name = QString())
    {
        return std::make_unique<FakeBusService>(bus.connect(), name);
    }
    // A logind that knows one session, "c7", by its id and by our process; its session is active and unlocked.
    std::unique_ptr<FakeBusService> logind(bool knowsId = true, bool knowsPid = true)
    {
        auto service = this->service(login);
        // Builds the reply to one lookup: the session's object path when `known`, otherwise a
        // NoSuchSession error.
        auto answer = [](bool known) {
            return [known](const QDBusMessage& call) {
                if (!known)
                    return call.createErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"),
                                                 QStringLiteral("no session"));
                return call.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath)));
            };
        };
        // GetSession is answered only for the id "c7" and only when knowsId; every id asked for is
        // recorded so tests can check which lookups were made.
        service->handleMethod(loginManager, QStringLiteral("GetSession"), [=, this](const QDBusMessage& call) {
            askedForSession.append(call.arguments().value(0).toString());
            return answer(knowsId && call.arguments().value(0).toString() == QLatin1String("c7"))(call);
        });
        // GetSessionByPID is answered only for ourPid and only when knowsPid; the pids asked for
        // are recorded too.
        service->handleMethod(loginManager, QStringLiteral("GetSessionByPID"), [=, this](const QDBusMessage& call) {
            askedForPid.append(call.arguments().value(0).toUInt());
            return answer(knowsPid && call.arguments().value(0).toUInt() == ourPid)(call);
        });
        // The starting state the events source reads; tests override it with setPropertyValue
        // before the monitor starts, so no signal is sent for it.
        service->setPropertyValue(sessionPath, loginSession, QStringLiteral("Active"), true);
        service->setPropertyValue(sessionPath, loginSession, QStringLiteral("LockedHint"), false);
        return service;
    }

    // Session and system connections are two separate peers on the same private daemon. Calling
    // this before startMonitor lets the source learn state before any monitor listens.
    void makeEvents(const QString& sessionId = QStringLiteral("c7"))
    {
        sessionConnection = bus.connect();
        systemConnection = bus.connect();
        events = std::make_unique<DBusSystemEvents>(sessionConnection, systemConnection, sessionId, ourPid);
    }
    void startMonitor(const QString& sessionId = QStringLiteral("c7"))
    {
        // An events source made earlier is kept, with whatever it has already learnt.
        if (!events)
            makeEvents(sessionId);
        // The events object serves both as the monitor's power status source and as its only event
        // source.
        monitor = std::make_unique<SystemMonitor>(scheduler, *events, std::vector<SystemEventSource*>{events.get()});
        monitor->onChange = [this] { ++changes; };
        monitor->onResume = [this] { ++resumes; };
        monitor->start();
        // Start-up queries are answered before the test sends anything, so counts start from a
        // settled baseline.
        settle();
    }
    // Lets every exchange already under way between the monitor's connections and the bus finish: each round
    // trip completes one more step (owner, then session, then properties).
    void settle()
    {
        // Four rounds cover the three chained steps with one to spare; processEvents delivers the
        // replies each sync brought in.
        for (int round = 0; round < 4; ++round) {
            test::PrivateBus::sync(sessionConnection);
            test::PrivateBus::sync(systemConnection);
            QCoreApplication::processEvents();
        }
    }
    // Sent from the sender's own connection, so whether it is heeded depends on who owns the name.
    static void sendActiveChanged(FakeBusService& sender, const QString& path, const QString& interface, bool on)
    {
        sender.emitSignal(path, interface, QStringLiteral("ActiveChanged"), {on});
    }

    test::PrivateBus bus;
    QtScheduler scheduler{QCoreApplication::instance()};
    // Unconnected placeholders until makeEvents replaces them.
    QDBusConnection sessionConnection{QString()};
    QDBusConnection systemConnection{QString()};
    std::unique_ptr<DBusSystemEvents> events;
    std::unique_ptr<SystemMonitor> monitor;
    int changes = 0;
    int resumes = 0;
    QStringList askedForSession;
    QList<quint32> askedForPid;
};

// A lock counts one change and no resume; the unlock that follows counts a second change and one
// resume.
TEST_F(DBusSystemEventsTest, screenSaversLockAndUnlock)
{
    struct Case {
        QString name;
        QString path;
    };
    for (const Case& c : {Case{freedesktopSaver, freedesktopSaverPath}, Case{gnomeSaver, gnomeSaverPath}}) {
        SCOPED_TRACE(c.name.toStdString());
        changes = resumes = 0;
        // The monitor was built on *events, so it goes first; each saver then gets a new monitor
        // and events source, with the saver already owning its name.
        monitor.reset();
        events.reset();
        auto saver = service(c.name);
        startMonitor();

        sendActiveChanged(*saver, c.path, c.name, true);
        ASSERT_TRUE(waitUntil([&] { return monitor->isScreenLocked(); }));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(resumes, 0);

        sendActiveChanged(*saver, c.path, c.name, false);
        ASSERT_TRUE(waitUntil([&] { return !monitor->isScreenLocked(); }));
        EXPECT_EQ(changes, 2);
        EXPECT_EQ(resumes, 1);
    }
}

// If any rogue signal were heeded, a flag below would be set or the change count would exceed the
// two from the service's unlock and logind's wake.
TEST_F(DBusSystemEventsTest, signalsFromAnyoneButTheServiceAreIgnored)
{
    auto saver = service(freedesktopSaver);
    auto loginService = logind();
    auto power = service(upower);
    // Starting on mains, so a heeded rogue OnBattery would show.
    power->setPropertyValue(upowerPath, upower, QStringLiteral("OnBattery"), false);
    auto rogue = service(); // a peer without the names, sending the same signals
    startMonitor();

    sendActiveChanged(*rogue, freedesktopSaverPath, freedesktopSaver, true);
    // The sync routes the rogue's lock first; if it counted, a lock change would precede the
    // unlock.
    test::PrivateBus::sync(rogue->connection()); // routed before the service's own signal below
    sendActiveChanged(*saver, freedesktopSaverPath, freedesktopSaver, false);
    ASSERT_TRUE(waitUntil([&] { return resumes == 1; }));

    rogue->emitSignal(sessionPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                      {loginSession, QVariantMap{{QStringLiteral("LockedHint"), true}}, QStringList()});
    rogue->emitSignal(upowerPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                      {upower, QVariantMap{{QStringLiteral("OnBattery"), true}}, QStringList()});
    rogue->emitSignal(loginPath, loginManager, QStringLiteral("PrepareForSleep"), {true});
    test::PrivateBus::sync(rogue->connection());
    loginService->emitSignal(loginPath, loginManager, QStringLiteral("PrepareForSleep"), {false});
    ASSERT_TRUE(waitUntil([&] { return resumes == 2; }));
    // Any late effect of the rogue signals has arrived before the flags are read.
    settle();

    EXPECT_FALSE(monitor->isScreenLocked());
    EXPECT_FALSE(monitor->isDisplayAsleep());
    EXPECT_FALSE(monitor->isOnBattery());
    EXPECT_EQ(changes, 2) << "only the service's unlock and wake count";
}

TEST_F(DBusSystemEventsTest, aReplacedServiceIsHeardOnlyFromItsNewOwner)
{
    auto first = service(freedesktopSaver);
    startMonitor();
    auto second = service(freedesktopSaver); // takes the name over
    // The monitor learns of the new owner before anything is sent.
    settle();

    // The old owner's lock is routed before the new owner's unlock; changes staying at 1 shows
    // that only the unlock counted.
    sendActiveChanged(*first, freedesktopSaverPath, freedesktopSaver, true);
    test::PrivateBus::sync(first->connection());
    sendActiveChanged(*second, freedesktopSaverPath, freedesktopSaver, false);
    ASSERT_TRUE(waitUntil([&] { return resumes == 1; }));
    EXPECT_FALSE(monitor->isScreenLocked());
    EXPECT_EQ(changes, 1);

    // The new owner is still heard for a lock.
    sendActiveChanged(*second, freedesktopSaverPath, freedesktopSaver, true);
    EXPECT_TRUE(waitUntil([&] { return monitor->isScreenLocked(); }));
}

TEST_F(DBusSystemEventsTest, logindSessionFollowsLockActivityAndSleep)
{
    auto loginService = logind();
    startMonitor();
    // A session id logind knows is looked up by id alone, never by pid, and the active, unlocked
    // starting state reports no change.
    EXPECT_EQ(askedForSession, QStringList{QStringLiteral("c7")});
    EXPECT_TRUE(askedForPid.isEmpty());
    EXPECT_EQ(changes, 0);

    struct Step {
        const char* what;
        std::function<void()> send;
        std::function<bool()> reached;
        int resumesAfter;
    };
    const QString active = QStringLiteral("Active");
    const QString locked = QStringLiteral("LockedHint");
    // Each step makes one change; resumes rise only when the screen is unlocked, the session
    // becomes active again or the machine wakes.
    const Step steps[] = {
        {"locked", [&] { loginService->changePropertyValue(sessionPath, loginSession, locked, true); },
         [&] { return monitor->isScreenLocked(); }, 0},
        {"unlocked", [&] { loginService->changePropertyValue(sessionPath, loginSession, locked, false); },
         [&] { return !monitor->isScreenLocked(); }, 1},
        {"switched away", [&] { loginService->changePropertyValue(sessionPath, loginSession, active, false); },
         [&] { return !monitor->isSessionActive(); }, 1},
        {"switched back", [&] { loginService->changePropertyValue(sessionPath, loginSession, active, true); },
         [&] { return monitor->isSessionActive(); }, 2},
        {"going to sleep",
         [&] { loginService->emitSignal(loginPath, loginManager, QStringLiteral("PrepareForSleep"), {true}); },
         [&] { return monitor->isDisplayAsleep(); }, 2},
        {"woken", [&] { loginService->emitSignal(loginPath, loginManager, QStringLiteral("PrepareForSleep"), {false}); },
         [&] { return !monitor->isDisplayAsleep(); }, 3},
    };
    int expectedChanges = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.send();
        ASSERT_TRUE(waitUntil(step.reached));
        EXPECT_EQ(changes, ++expectedChanges);
        EXPECT_EQ(resumes, step.resumesAfter);
    }
}

// When logind knows no id, the session is found by pid: with no id GetSession is never asked, with
// an unknown id it is asked once before the pid.
TEST_F(DBusSystemEventsTest, sessionIsFoundByProcessAndItsStartingStateCounts)
{
    struct Case {
        const char* name;
        QString sessionId;
        QStringList askedById;
    };
    const Case cases[] = {
        {"no session id", QString(), {}},
        {"unknown session id", QStringLiteral("c99"), {QStringLiteral("c99")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from fresh counters, lookups, monitor and events source; the previous
        // case's logind went at the end of its iteration.
        changes = resumes = 0;
        monitor.reset();
        events.reset();
        askedForSession.clear();
        askedForPid.clear();
        auto loginService = logind(false, true);
        // A locked, inactive starting state must be reported, but as no resume, since nothing was
        // returned to.
        loginService->setPropertyValue(sessionPath, loginSession, QStringLiteral("LockedHint"), true);
        loginService->setPropertyValue(sessionPath, loginSession, QStringLiteral("Active"), false);
        startMonitor(c.sessionId);

        ASSERT_TRUE(waitUntil([&] { return monitor->isScreenLocked() && !monitor->isSessionActive(); }));
        EXPECT_EQ(askedForSession, c.askedById);
        EXPECT_EQ(askedForPid, QList<quint32>{ourPid});
        EXPECT_EQ(resumes, 0);
    }
}

TEST_F(DBusSystemEventsTest, aLockedSessionLearntBeforeTheStartIsReportedAtTheStart)
{
    auto loginService = logind();
    loginService->setPropertyValue(sessionPath, loginSession, QStringLiteral("LockedHint"), true);
    // The events source exists and settles before the monitor does, so the locked state is already
    // known when startMonitor reuses it; the start must still report it as one change.
    makeEvents();
    settle(); // the session's state has arrived before anyone listens
    startMonitor();
    EXPECT_TRUE(monitor->isScreenLocked());
    EXPECT_TRUE(monitor->isSessionActive());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(resumes, 0);
}

TEST_F(DBusSystemEventsTest, batteryAndPowerProfileComeFromUPowerAndPowerProfiles)
{
    auto power = service(upower);
    power->setPropertyValue(upowerPath, upower, QStringLiteral("OnBattery"), true);
    auto profile = service(profiles);
    profile->setPropertyValue(profilesPath, profiles, QStringLiteral("ActiveProfile"), QStringLiteral("balanced"));
    startMonitor();

    // Read at start: the monitor learns it is on battery, once.
    ASSERT_TRUE(waitUntil([&] { return monitor->isOnBattery(); }));
    // The power source type is read from the events source directly, not through the monitor.
    EXPECT_EQ(events->providingPowerSourceType(), PowerStatus::batteryPower);
    // The start-up read must count as one change only.
    settle();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(monitor->isLowPowerMode());

    power->changePropertyValue(upowerPath, upower, QStringLiteral("OnBattery"), false);
    ASSERT_TRUE(waitUntil([&] { return !monitor->isOnBattery(); }));
    EXPECT_EQ(changes, 2);
    // The same value again must not count as a change.
    power->changePropertyValue(upowerPath, upower, QStringLiteral("OnBattery"), false);
    test::PrivateBus::sync(power->connection());
    settle();
    EXPECT_EQ(changes, 2) << "an unchanged power source calls nothing";

    // Any profile other than power-saver leaves Low Power Mode off.
    profile->changePropertyValue(profilesPath, profiles, QStringLiteral("ActiveProfile"), QStringLiteral("performance"));
    test::PrivateBus::sync(profile->connection());
    settle();
    EXPECT_EQ(changes, 2) << "only the power saver is Low Power Mode";

    profile->changePropertyValue(profilesPath, profiles, QStringLiteral("ActiveProfile"), QStringLiteral("power-saver"));
    ASSERT_TRUE(waitUntil([&] { return monitor->isLowPowerMode(); }));
    EXPECT_EQ(changes, 3);

    // A property announced as changed without its value is read again.
    power->setPropertyValue(upowerPath, upower, QStringLiteral("OnBattery"), true);
    power->emitSignal(upowerPath, propertiesInterface, QStringLiteral("PropertiesChanged"),
                      {upower, QVariantMap(), QStringList{QStringLiteral("OnBattery")}});
    EXPECT_TRUE(waitUntil([&] { return monitor->isOnBattery(); }));
}

TEST_F(DBusSystemEventsTest, missingServicesLeaveEveryFlagAtItsStart)
{
    // Without any fake service every flag keeps its default: active session, mains power, no power
    // source type.
    startMonitor();
    settle();
    EXPECT_FALSE(monitor->isScreenLocked());
    EXPECT_FALSE(monitor->isDisplayAsleep());
    EXPECT_TRUE(monitor->isSessionActive());
    EXPECT_FALSE(monitor->isOnBattery());
    EXPECT_FALSE(monitor->isLowPowerMode());
    EXPECT_EQ(events->providingPowerSourceType(), std::nullopt);
    EXPECT_EQ(changes, 0);
}

TEST_F(DBusSystemEventsTest, withoutABusNothingHappens)
{
    // Connections by a name that was never connected; starting must call no handler and leave the
    // power readings at their defaults.
    DBusSystemEvents offline(QDBusConnection(QStringLiteral("not connected")),
                             QDBusConnection(QStringLiteral("not connected")), QStringLiteral("c7"), ourPid);
    int calls = 0;
    SystemEventHandlers handlers;
    handlers.screenLocked = [&] { ++calls; };
    handlers.sessionResigned = [&] { ++calls; };
    offline.start(handlers);
    // Gives any queued work a chance to run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(offline.isLowPowerModeEnabled());
    EXPECT_EQ(offline.providingPowerSourceType(), std::nullopt);
}

} // namespace
} // namespace dp
