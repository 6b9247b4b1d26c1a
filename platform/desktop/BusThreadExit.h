#pragma once

class QDBusConnection;

namespace dp {

// Qt talks to the D-Bus buses on a thread of its own, which it stops only as the process exits. Its wait for that
// thread returns before the thread has quite ended: the thread still has to give back its Qt thread data, through a
// thread-specific key that Qt deletes a moment later in the same exit. On a busy machine the thread can lose that
// race, and its data is then never freed. These two make the exit wait, once Qt has stopped the thread and before it
// deletes the key, until the thread is gone.

// First thing in main, before anything connects to a bus: the wait then comes after Qt has stopped the thread.
void waitForTheBusThreadAtExit();
// Once `bus` is connected: which thread to wait for.
void noteTheBusThread(const QDBusConnection& bus);

} // namespace dp
