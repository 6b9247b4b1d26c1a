#pragma once

#include "tests/e2e/ProgramHome.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace dp::test {

// Where a run of the program lives: its X display and the buses it finds (empty: none at all).
struct ProgramSurroundings {
    QString display;
    QString sessionBus;
    QString systemBus;
};

// One run of the built program (driftpane), started as a login launch (so that none of its windows covers the
// wallpaper) unless asked otherwise, with an environment of its own: the given home, display and buses, no sound server, the desktop's
// settings (GSettings) in memory only. What it writes to its standard error (its log lines) goes to a file in its
// home. Ended with SIGTERM, then SIGKILL, when this goes.
class DriftpaneProcess {
public:
    // $DRIFTPANE_BIN_DIR/driftpane when set (the test suite), else the driftpane beside this executable.
    static QString programPath();

    DriftpaneProcess(const ProgramHome& home, ProgramSurroundings surroundings, QString program = programPath());
    ~DriftpaneProcess();
    DriftpaneProcess(const DriftpaneProcess&) = delete;
    DriftpaneProcess& operator=(const DriftpaneProcess&) = delete;

    enum class Launch {
        login, // as the login item starts it: no dashboard (the introduction still opens on a first run)
        user,  // as the user starts it: the dashboard, or the introduction on a first run
    };

    // Starts the program with these arguments (files to open); false when it could not be started.
    bool start(const QStringList& files = QStringList(), Launch launch = Launch::login);
    qint64 pid() const { return process_.processId(); }
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }

    // Adds a variable to the environment of the next start (e.g. to choose the scene graph's backend).
    void setEnvironmentValue(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }

    // Sends SIGTERM.
    void terminate();
    void sendSignal(int number);
    // Waits for the program to end; false when it still runs after `timeoutMs`.
    bool waitForExit(int timeoutMs);
    // True when the program has ended by itself with status 0.
    bool exitedCleanly() const;
    // "exit status N", "killed by a signal" or "running", for messages.
    QString exitDescription() const;

    // Everything the program wrote to its standard error so far.
    QString errorOutput();

private:
    QProcessEnvironment environment() const;

    const ProgramHome& home_;
    ProgramSurroundings surroundings_;
    QString program_;
    QProcess process_;
    QString errorFile_;
    QProcessEnvironment extraEnvironment_;
};

} // namespace dp::test
