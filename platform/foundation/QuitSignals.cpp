/*
 * Forwards quit signals to the main thread. The handler writes each signal number as one byte into
 * a socket pair, and a socket notifier on the read end emits quitRequested once per byte. The pair
 * is a single file-wide array, so only one instance can own it at a time.
 */
#include "platform/foundation/QuitSignals.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace dp {
namespace {

int signalPipe[2] = {-1, -1};
constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGINT, SIGHUP};

// Touches only write() and errno, as a signal handler may. errno is restored so the interrupted
// code sees its own value.
void onSignal(int number)
{
    const unsigned char byte = static_cast<unsigned char>(number);
    const int saved = errno;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    // If the socket pair cannot be made, no handlers are installed and quitRequested is never
    // emitted.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : kQuitSignals)
        ::sigaction(number, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    // Handlers are reset before the descriptors are closed, so no handler writes to a closed or
    // reused descriptor.
    for (int number : kQuitSignals)
        ::signal(number, SIG_DFL);
    notifier_.reset();
    for (int& fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QuitSignals::readSignal()
{
    unsigned char byte = 0;
    // The read end is non-blocking, so the loop drains every pending byte and stops when read()
    // returns -1.
    while (::read(signalPipe[0], &byte, 1) == 1)
        emit quitRequested(byte);
}

} // namespace dp
