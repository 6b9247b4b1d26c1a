/*
 * Starts, signals and ends one run of the driftpane executable for end-to-end tests. The
 * constructor fixes a log file in the home for its standard error, numbered by a counter shared by
 * every instance so that runs never share a log. Each start rebuilds the environment from the
 * system's, without variables that would reach the real session, with the home's folders, the
 * given display and buses (or addresses where none listens), and last the values from
 * setEnvironmentValue. errorOutput rereads the whole log on each call.
 */
#include "tests/e2e/DriftpaneProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>

namespace dp::test {

namespace {
// A bus address where no bus listens: the program's bus library must neither find nor start one.
QString absentBus(const ProgramHome& home, const QString& name)
{
    // For example "unix:path=<nowhere>/session" for the session bus.
    return QStringLiteral("unix:path=") + home.nowhere() + QLatin1Char('/') + name;
}
} // namespace

QString DriftpaneProcess::programPath()
{
    // An unset or empty variable falls back to this test executable's own folder.
    const QString directory = qEnvironmentVariable("DRIFTPANE_BIN_DIR");
    return QDir(directory.isEmpty() ? QCoreApplication::applicationDirPath() : directory)
        .filePath(QStringLiteral("driftpane"));
}

DriftpaneProcess::DriftpaneProcess(const ProgramHome& home, ProgramSurroundings surroundings, QString program)
    : home_(home), surroundings_(std::move(surroundings)), program_(std::move(program))
{
    // Counted across all instances in this executable, so two runs on the same home write
    // driftpane-1.log and driftpane-2.log.
    static int runs = 0;
    errorFile_ = QDir(home_.home()).filePath(QStringLiteral("driftpane-%1.log").arg(++runs));
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(errorFile_);
}

DriftpaneProcess::~DriftpaneProcess()
{
    // Nothing to do once it has ended; else SIGTERM and up to 5 s, then SIGKILL and another 5 s.
    if (!isRunning())
        return;
    terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QProcessEnvironment DriftpaneProcess::environment() const
{
    const ProgramHome& home = home_;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Drops the scale factors, so the program's size on screen does not follow the machine's
    // settings, and the bus starter variables, so only the addresses set below are used.
    for (const char* name : {"WAYLAND_DISPLAY", "XDG_SESSION_ID", "XDG_CURRENT_DESKTOP", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "DBUS_STARTER_ADDRESS",
                             "DBUS_STARTER_BUS_TYPE", "SESSION_MANAGER"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), surroundings_.display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), home.home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configHome());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.dataHome());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.cacheHome());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtimeDirectory());
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // A socket path under nowhere, so no sound server is reached.
    environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + home.nowhere() + QStringLiteral("/pulse"));
    environment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    // An empty bus in the surroundings becomes an address where nothing listens rather than no
    // variable, which would let the bus library look for the default one.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       surroundings_.sessionBus.isEmpty() ? absentBus(home, QStringLiteral("session")) : surroundings_.sessionBus);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       surroundings_.systemBus.isEmpty() ? absentBus(home, QStringLiteral("system")) : surroundings_.systemBus);
    // Inserted last, so these extra values override any set above.
    for (const QString& name : extraEnvironment_.keys())
        environment.insert(name, extraEnvironment_.value(name));
    return environment;
}

bool DriftpaneProcess::start(const QStringList& files, Launch launch)
{
    if (isRunning())
        return false;
    process_.setProcessEnvironment(environment());
    process_.setWorkingDirectory(home_.home());
    // --login goes before the files for a login launch; a user launch passes the files alone.
    process_.start(program_, (launch == Launch::login ? QStringList{QStringLiteral("--login")} : QStringList()) + files);
    return process_.waitForStarted(10000);
}

void DriftpaneProcess::terminate()
{
    sendSignal(SIGTERM);
}

void DriftpaneProcess::sendSignal(int number)
{
    // ::kill on the process id, so any signal number can be sent; does nothing once the process
    // has ended.
    if (isRunning())
        ::kill(static_cast<pid_t>(process_.processId()), number);
}

bool DriftpaneProcess::waitForExit(int timeoutMs)
{
    if (!isRunning())
        return true;
    // Only a running process is waited for; an ended one counts as exited at once.
    return process_.waitForFinished(timeoutMs);
}

bool DriftpaneProcess::exitedCleanly() const
{
    // A crash, a signal or a non-zero status is not clean, nor is a process still running.
    return !isRunning() && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

QString DriftpaneProcess::exitDescription() const
{
    if (isRunning())
        return QStringLiteral("running");
    if (process_.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("killed by a signal");
    return QStringLiteral("exit status %1").arg(process_.exitCode());
}

QString DriftpaneProcess::errorOutput()
{
    QFile file(errorFile_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Decoded as UTF-8, so the curly quotes in its log lines match; a missing or unreadable file
    // gives an empty string.
    return QString::fromUtf8(file.readAll());
}

} // namespace dp::test
