/*
 * Starts Xvfb as a child process and learns its display number through a pipe. Other programs are
 * run with DISPLAY set to that number, and the server is stopped with SIGTERM on destruction. The
 * name stays empty when spawning fails, when the server closes the pipe early, or when 10 seconds
 * pass with nothing to read.
 */
#include "tests/platform/x11/hotkeys/VirtualDisplay.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dp::test {

VirtualDisplay::VirtualDisplay()
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    // Only the writing end goes to the server, which writes its display number there once it accepts clients.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy at descriptor 3 matches "-displayfd 3". dup2 clears close-on-exec on the copy, so
    // only that end reaches the server.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "Xvfb";
    std::string displayFd = "-displayfd", fd = "3", screen = "-screen", zero = "0", size = "640x480x24";
    std::string nolisten = "-nolisten", tcp = "tcp";
    // posix_spawnp takes non-const char pointers, hence the writable strings.
    char* argv[] = {program.data(), displayFd.data(), fd.data(), screen.data(), zero.data(), size.data(),
                    nolisten.data(), tcp.data(), nullptr};
    const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        pid_ = -1;
        ::close(fds[0]);
        return;
    }

    QByteArray number;
    pollfd readable{fds[0], POLLIN, 0};
    // Reads until a newline ends the number. Each wait allows 10 seconds of silence.
    while (!number.endsWith('\n') && ::poll(&readable, 1, 10'000) > 0) {
        char buffer[16];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, got);
    }
    ::close(fds[0]);
    if (number.endsWith('\n'))
        name_ = ':' + number.trimmed();
}

VirtualDisplay::~VirtualDisplay()
{
    // A server that was spawned is stopped and reaped even if it never reported a number.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

int VirtualDisplay::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(name_));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A timeout after 20 seconds, a crash or a failure to start all give -1.
    if (!process.waitForFinished(20'000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace dp::test
