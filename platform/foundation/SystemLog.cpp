/*
 * Syslog sends each line both to syslog and to standard error.
 */
#include "platform/foundation/SystemLog.h"

#include <cstdio>
#include <syslog.h>

namespace dp {

// LOG_PID adds the process id to each entry.
Syslog::Syslog()
{
    ::openlog("driftpane", LOG_PID, LOG_USER);
}

Syslog::~Syslog()
{
    ::closelog();
}

void Syslog::write(const QString& line)
{
    // The line is passed through a "%s" format, so any percent signs in it are printed as text,
    // not read as format directives.
    const QByteArray text = line.toUtf8();
    ::syslog(LOG_NOTICE, "%s", text.constData());
    std::fprintf(stderr, "%s\n", text.constData());
}

} // namespace dp
