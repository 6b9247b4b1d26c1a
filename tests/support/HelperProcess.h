#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace dp::test {

// Asks a running program to end (SIGTERM), and kills it when it has not within 5 s.
void stopProcess(QProcess& process);

// Has a program started from now on by `process` sent SIGTERM by the kernel when this process ends, however it
// ends (a failed assertion that aborts, a crash, exit() from a library, a kill by the test runner), so that no
// server outlives its test. Start the program from the main thread: the signal comes when the starting thread
// ends.
void endWithThisProcess(QProcess& process);

// A server program a test runs for itself (dbus-daemon, Xvfb) that announces where to reach it on the first line
// of its standard output. Stopped when this goes.
class HelperProcess {
public:
    HelperProcess(const QString& program, const QStringList& arguments);
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // The first output line, trimmed; empty when the program did not start or said nothing within 10 s.
    const QString& firstLine() const { return firstLine_; }

private:
    QProcess process_;
    QString firstLine_;
};

} // namespace dp::test
