// The running program follows the desktop's lock signals on its buses (here one private dbus-daemon standing in
// for both), and only from the services that own the names.
#include "tests/e2e/ProgramFixture.h"
#include "tests/support/FakeBusService.h"

#include <QDBusObjectPath>

namespace dp::test {
namespace {

const QString screenSaverName = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString loginName = QStringLiteral("org.freedesktop.login1");
const QString loginManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString loginSession = QStringLiteral("org.freedesktop.login1.Session");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/c2");
const QString upowerName = QStringLiteral("org.freedesktop.UPower");
const QString upowerPath = QStringLiteral("/org/freedesktop/UPower");

// The desktop services the program follows: a screen saver, logind with one active unlocked session (the
// program's, whatever it asks), and UPower on mains power.
class DesktopServices {
public:
    explicit DesktopServices(PrivateBus& bus)
        : screenSaver(bus.connect(), screenSaverName), login(bus.connect(), loginName),
          power(bus.connect(), upowerName)
    {
        const auto session = [](const QDBusMessage& call) {
            return call.createReply(QVariant::fromValue(QDBusObjectPath(sessionPath)));
        };
        login.handleMethod(loginManager, QStringLiteral("GetSession"), session);
        login.handleMethod(loginManager, QStringLiteral("GetSessionByPID"), session);
        login.setPropertyValue(sessionPath, loginSession, QStringLiteral("Active"), true);
        login.setPropertyValue(sessionPath, loginSession, QStringLiteral("LockedHint"), false);
        power.setPropertyValue(upowerPath, upowerName, QStringLiteral("OnBattery"), false);
    }

    static void sendActiveChanged(FakeBusService& sender, bool active)
    {
        sender.emitSignal(screenSaverPath, screenSaverName, QStringLiteral("ActiveChanged"), {active});
    }

    FakeBusService screenSaver;
    FakeBusService login;
    FakeBusService power;
};

class AutomationTest : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (!HasFatalFailure())
            services = std::make_unique<DesktopServices>(bus);
    }

    std::unique_ptr<DesktopServices> services;
};

TEST_F(AutomationTest, lockingTheScreenPausesTheWallpaperAndUnlockingResumesIt)
{
    struct Case {
        const char* source;
        std::function<void(DesktopServices&, bool)> setLocked;
    };
    const Case cases[] = {
        {"screen saver", [](DesktopServices& s, bool locked) { DesktopServices::sendActiveChanged(s.screenSaver, locked); }},
        {"logind", [](DesktopServices& s, bool locked) {
             s.login.changePropertyValue(sessionPath, loginSession, QStringLiteral("LockedHint"), locked);
         }},
    };
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        c.setLocked(*services, true);
        EXPECT_TRUE(screen.waitUntilStill(changeTimeoutMs)) << "the wallpaper did not pause on lock";
        c.setLocked(*services, false);
        EXPECT_TRUE(screen.waitUntilMoving(changeTimeoutMs)) << "the wallpaper did not resume on unlock";
    }
    quit(*program);
}

TEST_F(AutomationTest, aLockSignalFromAnyoneButTheScreenSaverIsIgnored)
{
    ProgramHome home;
    auto program = launchPlaying(home);
    ASSERT_FALSE(HasFailure());
    // The program hears the screen saver (so it hears the bus, too)...
    DesktopServices::sendActiveChanged(services->screenSaver, true);
    ASSERT_TRUE(screen.waitUntilStill(changeTimeoutMs));
    DesktopServices::sendActiveChanged(services->screenSaver, false);
    ASSERT_TRUE(screen.waitUntilMoving(changeTimeoutMs));

    // ...but not another peer sending the same signal.
    FakeBusService rogue(bus.connect());
    DesktopServices::sendActiveChanged(rogue, true);
    EXPECT_TRUE(screen.keepsMoving(3000)) << "a lock signal from another sender paused the wallpaper";
    quit(*program);
}

} // namespace
} // namespace dp::test
