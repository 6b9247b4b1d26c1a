/*
 * Implements a relay that accepts TCP clients on a free loopback port and opens a local-socket
 * connection to the real X display for each. Client bytes go to the server only after a fixed
 * delay, while server bytes go back at once. The constructor binds the listener, derives a TCP
 * display name from the port and starts run() on its own thread. Each Link queues time-stamped
 * chunks toward the server. run() repeatedly sends the chunks that are due, then polls until the
 * next due time, then reads. The Relay destructor wakes the thread through a pipe, joins it and
 * then closes every descriptor.
 */
#include "tests/platform/x11/hotkeys/SlowDisplayConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace dp::test {

namespace {

using Clock = std::chrono::steady_clock;

// The first TCP port of X displays: display N listens on this plus N.
constexpr int firstDisplayPort = 6000;

// Retries on EINTR. A zero or failed write gives false, possibly after part of the data has gone
// out.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The local socket of display ":N" (or ":N.S").
int connectToDisplay(const QString& display)
{
    // ":12.0" gives "12.0" after the colon and "12" before the dot, so the path is
    // /tmp/.X11-unix/X12.
    const QByteArray path = "/tmp/.X11-unix/X" + display.mid(1).section(QLatin1Char('.'), 0, 0).toLatin1();
    sockaddr_un address{};
    // The path must leave room for the terminating zero, which the zero-initialised address
    // already holds.
    if (size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A TCP socket listening on a free port of this machine's loopback address; gives the port too.
int listenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding port 0 lets the system pick a free port, which getsockname reads back. Any failing
    // step closes the socket and gives -1.
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

struct SlowDisplayConnection::Relay {
    struct Chunk {
        Clock::time_point due;
        QByteArray bytes;
    };
    // One client's connection and the relay's own connection to the server on its behalf.
    struct Link {
        int client = -1;
        int server = -1;
        std::deque<Chunk> toServer;
        // Set when the client's read ends. The link stays open until its queued chunks have
        // reached the server.
        bool clientDone = false;
        bool closed = false;
    };

    QString display;
    std::chrono::milliseconds delay{};
    int listener = -1;
    // Writing a byte to the second end wakes poll in run(), which then returns.
    int stopPipe[2] = {-1, -1};
    std::vector<Link> links;
    std::thread thread;

    ~Relay()
    {
        // The thread is joined before any descriptor is closed, so run() never polls or reads a
        // closed one.
        if (thread.joinable()) {
            const char stop = 0;
            writeAll(stopPipe[1], &stop, 1);
            thread.join();
        }
        for (Link& link : links)
            close(link);
        for (const int fd : {listener, stopPipe[0], stopPipe[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    // Marks the link for removal by sendWhatIsDue. Setting both descriptors to -1 keeps a second
    // call from closing them again.
    static void close(Link& link)
    {
        for (int* fd : {&link.client, &link.server}) {
            if (*fd >= 0)
                ::close(*fd);
            *fd = -1;
        }
        link.closed = true;
    }

    void sendWhatIsDue()
    {
        const Clock::time_point now = Clock::now();
        for (Link& link : links) {
            // Due times never decrease within a queue, so the first chunk not yet due holds back
            // the rest. A failed write drops the link and its remaining chunks.
            while (!link.closed && !link.toServer.empty() && link.toServer.front().due <= now) {
                const QByteArray& bytes = link.toServer.front().bytes;
                if (!writeAll(link.server, bytes.constData(), size_t(bytes.size())))
                    close(link);
                else
                    link.toServer.pop_front();
            }
            if (!link.closed && link.clientDone && link.toServer.empty())
                close(link);
        }
        // Links are removed only here, before run() builds its poll list, so poll entries 2+2i and
        // 3+2i stay matched to links[i].
        std::erase_if(links, [](const Link& link) { return link.closed; });
    }

    // Milliseconds until the next chunk is due, -1 when none waits.
    int nextDueMs() const
    {
        int timeout = -1;
        const Clock::time_point now = Clock::now();
        for (const Link& link : links) {
            if (link.toServer.empty())
                continue;
            // Rounding up keeps poll from waking just before the due time; 0.3 ms left gives 1. A
            // chunk already due gives 0.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(link.toServer.front().due - now);
            const int ms = std::max(0, int(wait.count()));
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }
        return timeout;
    }

    void run()
    {
        char buffer[65536];
        for (;;) {
            sendWhatIsDue();
            std::vector<pollfd> watched{{stopPipe[0], POLLIN, 0}, {listener, POLLIN, 0}};
            for (const Link& link : links) {
                // poll ignores a descriptor of -1, so a finished client is not read again while
                // its slot keeps the index layout.
                watched.push_back({link.clientDone ? -1 : link.client, POLLIN, 0});
                watched.push_back({link.server, POLLIN, 0});
            }
            if (::poll(watched.data(), watched.size(), nextDueMs()) < 0 && errno != EINTR)
                return;
            // Any event on the stop pipe ends the thread, leaving queued chunks unsent.
            if (watched[0].revents != 0)
                return;
            for (size_t i = 0; i < links.size(); ++i) {
                Link& link = links[i];
                if (watched[2 + 2 * i].revents != 0) {
                    const ssize_t count = ::read(link.client, buffer, sizeof buffer);
                    if (count > 0)
                        link.toServer.push_back({Clock::now() + delay, QByteArray(buffer, count)});
                    else
                        link.clientDone = true;
                }
                if (watched[3 + 2 * i].revents != 0) {
                    const ssize_t count = ::read(link.server, buffer, sizeof buffer);
                    // End of stream, an error or a failed write back to the client closes both
                    // sides of the link.
                    if (count <= 0 || !writeAll(link.client, buffer, size_t(count)))
                        close(link);
                }
            }
            // New clients are appended only after the loop over links, so the indexes used above
            // match the list poll was given.
            if (watched[1].revents != 0) {
                const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                // Each client gets its own server connection. When the display cannot be reached,
                // the client is closed at once.
                const int server = client >= 0 ? connectToDisplay(display) : -1;
                if (server >= 0)
                    links.push_back(Link{client, server, {}, false, false});
                else if (client >= 0)
                    ::close(client);
            }
        }
    }
};

SlowDisplayConnection::SlowDisplayConnection(const QString& display, std::chrono::milliseconds delay)
    : relay_(std::make_unique<Relay>())
{
    relay_->display = display;
    relay_->delay = delay;
    int port = 0;
    relay_->listener = listenOnLoopback(port);
    // Any failure, or a port not above 6000, returns before the thread starts and leaves
    // displayName_ empty.
    if (relay_->listener < 0 || port <= firstDisplayPort || ::pipe2(relay_->stopPipe, O_CLOEXEC) != 0)
        return;
    // The thread holds a raw pointer, which stays valid because the Relay destructor joins the
    // thread first.
    relay_->thread = std::thread([relay = relay_.get()] { relay->run(); });
    displayName_ = "127.0.0.1:" + QByteArray::number(port - firstDisplayPort);
}

// Defined here, where Relay is a complete type, so the unique_ptr can destroy it.
SlowDisplayConnection::~SlowDisplayConnection() = default;

} // namespace dp::test
