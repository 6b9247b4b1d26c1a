/*
 * Starts helper programs that end with the test, reads the first line they print, and stops them
 * in two steps.
 */
#include "tests/support/HelperProcess.h"

#include <QDeadlineTimer>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace dp::test {

HelperProcess::HelperProcess(const QString& program, const QStringList& arguments)
{
    process_.setProgram(program);
    process_.setArguments(arguments);
    // Must precede start(): the modifier runs in the child between fork and exec.
    endWithThisProcess(process_);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start();
    if (!process_.waitForStarted(10000))
        return;
    const QDeadlineTimer deadline(10000);
    // One read may bring only part of a line, so it loops until a whole line is there, the 10 s
    // pass or the program exits.
    while (!process_.canReadLine() && !deadline.hasExpired() && process_.state() == QProcess::Running)
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    firstLine_ = QString::fromUtf8(process_.readLine()).trimmed();
}

void endWithThisProcess(QProcess& process)
{
    const pid_t parent = getpid();
    process.setChildProcessModifier([parent] {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) // the test ended before the line above
            _exit(1);
    });
}

void stopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

HelperProcess::~HelperProcess()
{
    stopProcess(process_);
}

} // namespace dp::test
