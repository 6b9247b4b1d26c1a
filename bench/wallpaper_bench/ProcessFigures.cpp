/*
 * Reads figures of one process from /proc: processor time from its stat file, the main thread's
 * from the stat of the thread whose id equals the pid, memory from its status, and context
 * switches summed over each thread's status. xServerPid() scans the numeric /proc entries for an
 * Xvfb whose parent is this process.
 */
#include "ProcessFigures.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <optional>
#include <unistd.h>

namespace dp::bench {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The number after "Name:" in a status file (kB for the memory lines).
qint64 statusValue(const QByteArray& status, const QByteArray& name)
{
    // The caller prefixes the status with a newline so its first line also matches; a missing name
    // gives 0.
    const qsizetype at = status.indexOf("\n" + name + ":");
    if (at < 0)
        return 0;
    // Skips the newline and the colon: for "\nVmRSS:   1234 kB" the rest trims to "1234 kB", and
    // its first word is 1234.
    const qsizetype start = at + name.size() + 2;
    const qsizetype end = status.indexOf('\n', start);
    return status.mid(start, end - start).trimmed().split(' ').value(0).toLongLong();
}

// User + system seconds from a stat file of /proc (a process's or a thread's): its fields 14 and 15, counted after
// the command name (which may hold spaces) ends with ')'. Nothing when the file can't be read.
std::optional<double> processorSeconds(const QString& statPath)
{
    const QByteArray stat = readAll(statPath);
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    // The fields now start at field 3 (the state), so fields 14 and 15 sit at indices 11 and 12.
    if (fields.size() < 13)
        return std::nullopt;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    // Ticks to seconds: 250 ticks at 100 per second are 2.5 s.
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / ticks;
}

} // namespace

ProcessFigures processFigures(qint64 pid)
{
    ProcessFigures figures;
    const QString root = QStringLiteral("/proc/%1").arg(pid);
    const std::optional<double> processor = processorSeconds(root + QStringLiteral("/stat"));
    // An unreadable stat leaves every figure at 0 and valid false.
    if (!processor)
        return figures;
    figures.processorSeconds = *processor;
    figures.mainThreadSeconds = processorSeconds(root + QStringLiteral("/task/%1/stat").arg(pid)).value_or(0);

    const QByteArray status = "\n" + readAll(root + QStringLiteral("/status"));
    figures.residentKiB = statusValue(status, "VmRSS");
    figures.peakResidentKiB = statusValue(status, "VmHWM");
    const QStringList tasks = QDir(root + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        const QByteArray taskStatus = "\n" + readAll(root + QStringLiteral("/task/") + task + QStringLiteral("/status"));
        figures.contextSwitches +=
            statusValue(taskStatus, "voluntary_ctxt_switches") + statusValue(taskStatus, "nonvoluntary_ctxt_switches");
    }
    // Threads are those listed now; ones that ended earlier add no context switches.
    figures.threads = int(tasks.size());
    figures.valid = true;
    return figures;
}

qint64 xServerPid()
{
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype nameEnd = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
        // After the name, index 1 is field 4, the parent's pid.
        if (text.contains("(Xvfb)") && fields.size() > 1 && fields.at(1).toLongLong() == getpid())
            return pid;
    }
    return 0;
}

} // namespace dp::bench
