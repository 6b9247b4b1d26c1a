#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>

namespace dp::test {

// Runs the event loop until `condition` holds or `timeoutMs` have passed; gives the condition's last value.
// For waiting on real outside parts (a bus, an X server), never for the program's own timing.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

} // namespace dp::test
