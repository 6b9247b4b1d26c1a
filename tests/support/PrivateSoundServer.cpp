#include "tests/support/PrivateSoundServer.h"

#include "tests/support/HelperProcess.h"
#include "tests/support/WaitUntil.h"

#include <QProcessEnvironment>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace dp::test {

namespace {

bool answers(const QString& socket)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = socket.toLocal8Bit();
    if (std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    return connected;
}

} // namespace

PrivateSoundServer::PrivateSoundServer()
{
    if (!folder_.isValid())
        return;
    socket_ = folder_.filePath(QStringLiteral("native"));
    // Its home, configuration, state and runtime folders are all the private one, so that nothing of the user's
    // own sound setup is read or changed. It finds no session bus on purpose: it would otherwise try to start one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(name), folder_.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("no-bus")));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    process_.setProcessEnvironment(environment);
    process_.setProgram(QStringLiteral("pulseaudio"));
    // -n: none of the system's default modules. --system=no lets it run as root (in a container) with only a
    // warning; as a normal user it changes nothing. No real-time priority: that asks rtkit on the system bus.
    // Clients need no cookie: the socket is in a private folder. The null sink renders far ahead while idle and,
    // when a stream then comes, rewinds so poorly that the stream's first writes stall for about two seconds;
    // without rewinds it renders only what its streams' latency allows, as a sound card does.
    process_.setArguments({QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                           QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                           QStringLiteral("--use-pid-file=no"),
                           QStringLiteral("--system=no"), QStringLiteral("--realtime=no"),
                           QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                           QStringLiteral("-L"),
                           QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket_,
                           QStringLiteral("-L"),
                           QStringLiteral("module-null-sink sink_name=test format=float32le rate=48000 channels=2"
                                          " norewinds=1")});
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    endWithThisProcess(process_);
    if (!start())
        return;
    address_ = QStringLiteral("unix:") + socket_;
    pointed_.emplace("PULSE_SERVER", address_.toLocal8Bit());
}

bool PrivateSoundServer::start()
{
    process_.start();
    if (!process_.waitForStarted(10000))
        return false;
    // The server loads its modules before it serves anyone, so once its socket answers the sink is there.
    return waitUntil([&] { return process_.state() != QProcess::Running || answers(socket_); }, 10000)
           && process_.state() == QProcess::Running;
}

PrivateSoundServer::~PrivateSoundServer()
{
    stopProcess(process_);
}

void PrivateSoundServer::kill()
{
    process_.kill();
    process_.waitForFinished(5000);
}

bool PrivateSoundServer::restart()
{
    if (!isRunning())
        return false;
    stopProcess(process_);
    return start();
}

} // namespace dp::test
