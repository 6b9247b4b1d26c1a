#include "platform/desktop/BusThreadExit.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace dp {

namespace {

std::atomic<pid_t> busThread{0};

bool isRunning(pid_t thread)
{
    return ::syscall(SYS_tgkill, ::getpid(), thread, 0) == 0;
}

void waitForTheBusThread()
{
    const pid_t thread = busThread.load();
    if (thread == 0)
        return;
    // Qt has told the thread to stop by now, so it is gone within moments; the limit only keeps an exit from
    // hanging should it ever not be.
    using namespace std::chrono_literals;
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (isRunning(thread) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
}

} // namespace

void waitForTheBusThreadAtExit()
{
    // Exit functions run in the reverse order of their registration: this one after Qt's bus thread has been
    // stopped (that is registered when the first connection is made) and before Qt's own clean-up of thread data
    // (registered as Qt was loaded).
    std::atexit(waitForTheBusThread);
}

void noteTheBusThread(const QDBusConnection& bus)
{
    // The bus's interface object lives on the bus thread.
    QObject* onBusThread = bus.interface();
    if (!onBusThread || onBusThread->thread() == QThread::currentThread())
        return;
    QMetaObject::invokeMethod(
        onBusThread, [] { busThread = pid_t(::gettid()); }, Qt::BlockingQueuedConnection);
}

} // namespace dp
