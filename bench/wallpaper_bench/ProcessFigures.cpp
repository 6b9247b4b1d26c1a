#include "ProcessFigures.h"

#include <QDir>
#include <QFile>
#include <QString>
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
    const qsizetype at = status.indexOf("\n" + name + ":");
    if (at < 0)
        return 0;
    const qsizetype start = at + name.size() + 2;
    const qsizetype end = status.indexOf('\n', start);
    return status.mid(start, end - start).trimmed().split(' ').value(0).toLongLong();
}

} // namespace

ProcessFigures processFigures(qint64 pid)
{
    ProcessFigures figures;
    const QString root = QStringLiteral("/proc/%1").arg(pid);
    // Fields 14 and 15 of stat, counted after the command name (which may hold spaces) ends with ')'.
    const QByteArray stat = readAll(root + QStringLiteral("/stat"));
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return figures;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 13)
        return figures;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    figures.processorSeconds = double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / ticks;

    const QByteArray status = "\n" + readAll(root + QStringLiteral("/status"));
    figures.residentKiB = statusValue(status, "VmRSS");
    figures.peakResidentKiB = statusValue(status, "VmHWM");
    const QStringList tasks = QDir(root + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        const QByteArray taskStatus = "\n" + readAll(root + QStringLiteral("/task/") + task + QStringLiteral("/status"));
        figures.contextSwitches +=
            statusValue(taskStatus, "voluntary_ctxt_switches") + statusValue(taskStatus, "nonvoluntary_ctxt_switches");
    }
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
        if (text.contains("(Xvfb)") && fields.size() > 1 && fields.at(1).toLongLong() == getpid())
            return pid;
    }
    return 0;
}

} // namespace dp::bench
