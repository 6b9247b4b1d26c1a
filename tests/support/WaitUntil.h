#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

namespace dp::test {

// Runs the event loop until `condition` holds or `timeoutMs` have passed; gives whether it held.
// For waiting on real outside parts (a bus, an X server, decoding threads), never for the program's own timing.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Sleeps until an event comes, but wakes now and then so that the condition is also looked at when none does.
    QTimer wake;
    wake.start(5);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace dp::test
