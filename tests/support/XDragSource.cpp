/*
 * Plays the source side of an XDND drag as a separate X client. The constructor connects, interns
 * the protocol atoms, makes an input-only window that owns XdndSelection, and starts a listening
 * thread. That thread records the target's XdndStatus and XdndFinished answers in atomics and
 * serves the target's requests for the file list. The test thread sends Enter, Position, Drop or
 * Leave client messages and waits on the Qt event loop until the matching answer arrives. A pipe
 * wakes the listener so the destructor can stop it before the connection closes.
 */
#include "tests/support/XDragSource.h"

#include "tests/support/WaitUntil.h"

#include <xcb/xcb.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace dp::test {

namespace {

// The XDND protocol version announced in XdndEnter.
constexpr int kVersion = 5;
// How long each step waits for the target's answer.
constexpr int kAnswerTimeoutMs = 5000;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so the server creates any atom it does not know; XCB_ATOM_NONE comes
    // back only when no reply arrives.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

struct XDragSource::Connection {
    xcb_connection_t* x = nullptr;
    xcb_window_t window = 0;
    xcb_window_t target = 0;
    // The text/uri-list payload, each URI followed by CRLF.
    QByteArray data;
    xcb_atom_t aware = 0, enter = 0, position = 0, status = 0, leave = 0, drop = 0, finished = 0, selection = 0,
               copy = 0, uriList = 0, targets = 0;

    // What the target has answered, written by the listening thread.
    std::atomic<int> statusCount{0};
    std::atomic<bool> statusAccepts{false};
    std::atomic<bool> finishedSeen{false};
    std::atomic<bool> finishedAccepted{false};

    // A pipe whose write end the destructor uses to wake the listener out of poll().
    int wake[2] = {-1, -1};
    std::thread listener;

    void send(xcb_atom_t type, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4)
    {
        // data32[0] carries the source window in every message sent here; the other four words
        // differ per message.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = target;
        message.type = type;
        message.data.data32[0] = window;
        message.data.data32[1] = d1;
        message.data.data32[2] = d2;
        message.data.data32[3] = d3;
        message.data.data32[4] = d4;
        // With an empty event mask the event goes to the client that created the target window.
        xcb_send_event(x, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(x);
    }

    void answer(const xcb_selection_request_event_t* request)
    {
        // A requestor that names no property gets the data stored under the target atom, as ICCCM
        // allows for older clients.
        xcb_atom_t property = request->property == XCB_ATOM_NONE ? request->target : request->property;
        // Requests for another selection, or for any type besides text/uri-list and TARGETS, are
        // refused by notifying with property NONE.
        if (request->selection != selection) {
            property = XCB_ATOM_NONE;
        } else if (request->target == uriList) {
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, uriList, 8,
                                uint32_t(data.size()), data.constData());
        } else if (request->target == targets) {
            const xcb_atom_t offered[] = {targets, uriList};
            // TARGETS answers with the two offered types as 32-bit atoms.
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request->requestor, property, XCB_ATOM_ATOM, 32, 2, offered);
        } else {
            property = XCB_ATOM_NONE;
        }
        // The notify is sent on refusal too, so the requestor's conversion always gets an answer.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = property;
        xcb_send_event(x, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        xcb_flush(x);
    }

    void listen()
    {
        pollfd watched[2] = {{xcb_get_file_descriptor(x), POLLIN, 0}, {wake[0], POLLIN, 0}};
        for (;;) {
            // Drains everything already queued before blocking, since poll() only reports new
            // bytes on the socket.
            while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
                // Masking with 0x7f clears the bit that marks events sent with SendEvent, which is
                // how the target's answers arrive.
                const uint8_t type = event->response_type & 0x7f;
                if (type == XCB_CLIENT_MESSAGE) {
                    const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
                    if (message->type == status) {
                        // Bit 0 of the second word is the accept flag in both XdndStatus and
                        // XdndFinished.
                        statusAccepts = (message->data.data32[1] & 1) != 0;
                        // Incremented after statusAccepts is set, so a waiter that sees the new
                        // count also sees that status's flag.
                        ++statusCount;
                    } else if (message->type == finished) {
                        finishedAccepted = (message->data.data32[1] & 1) != 0;
                        finishedSeen = true;
                    }
                } else if (type == XCB_SELECTION_REQUEST) {
                    answer(reinterpret_cast<const xcb_selection_request_event_t*>(event));
                }
                free(event);
            }
            if (xcb_connection_has_error(x))
                return;
            // Blocks without timeout until X data or the stop byte arrives; a failed poll, e.g. an
            // interrupted one, just retries.
            if (poll(watched, 2, -1) < 0)
                continue;
            if (watched[1].revents & POLLIN)
                return;
        }
    }

    bool waitForStatus(int before)
    {
        // Compares counts instead of a flag, so only a status that arrived after the caller's
        // message counts.
        return waitUntil([&] { return statusCount.load() > before; }, kAnswerTimeoutMs);
    }
};

XDragSource::XDragSource(const QString& display, QStringList uris) : connection_(std::make_unique<Connection>())
{
    Connection& c = *connection_;
    for (const QString& uri : uris)
        c.data += uri.toUtf8() + "\r\n";
    c.x = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    // On failure no atoms, window or thread are made and isConnected() stays false.
    if (xcb_connection_has_error(c.x))
        return;
    c.aware = internAtom(c.x, "XdndAware");
    c.enter = internAtom(c.x, "XdndEnter");
    c.position = internAtom(c.x, "XdndPosition");
    c.status = internAtom(c.x, "XdndStatus");
    c.leave = internAtom(c.x, "XdndLeave");
    c.drop = internAtom(c.x, "XdndDrop");
    c.finished = internAtom(c.x, "XdndFinished");
    c.selection = internAtom(c.x, "XdndSelection");
    c.copy = internAtom(c.x, "XdndActionCopy");
    c.uriList = internAtom(c.x, "text/uri-list");
    c.targets = internAtom(c.x, "TARGETS");

    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c.x)).data;
    c.window = xcb_generate_id(c.x);
    // A 1×1 input-only window placed off-screen; it is never mapped, only named as the source in
    // messages.
    xcb_create_window(c.x, XCB_COPY_FROM_PARENT, c.window, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Owning XdndSelection makes the target's ConvertSelection requests arrive here, where
    // answer() serves them.
    xcb_set_selection_owner(c.x, c.window, c.selection, XCB_CURRENT_TIME);
    xcb_flush(c.x);
    // The thread starts only when the pipe exists, so the destructor can always wake it; capturing
    // c by reference holds because Connection stays on the heap until the destructor has joined.
    if (pipe(c.wake) == 0)
        c.listener = std::thread([&c] { c.listen(); });
}

XDragSource::~XDragSource()
{
    Connection& c = *connection_;
    if (c.listener.joinable()) {
        const char stop = 1;
        // One byte on the pipe makes poll() return and listen() exit; the join must come before
        // the descriptors close and the connection drops, since the thread still uses both.
        [[maybe_unused]] const ssize_t written = write(c.wake[1], &stop, 1);
        c.listener.join();
    }
    for (int fd : c.wake)
        if (fd >= 0)
            close(fd);
    if (c.x)
        xcb_disconnect(c.x);
}

bool XDragSource::isConnected() const
{
    // The listener is required as well, since without it no answer would ever be seen.
    return connection_->x && !xcb_connection_has_error(connection_->x) && connection_->listener.joinable();
}

bool XDragSource::enter(unsigned long target, QPoint screenPoint)
{
    Connection& c = *connection_;
    if (!isConnected())
        return false;
    c.target = xcb_window_t(target);
    // The top byte of the second word is the version; bit 0 left clear says all types fit in the
    // message, and text/uri-list is the only type listed.
    c.send(c.enter, uint32_t(kVersion) << 24, c.uriList, XCB_ATOM_NONE, XCB_ATOM_NONE);
    return move(screenPoint);
}

bool XDragSource::move(QPoint screenPoint)
{
    Connection& c = *connection_;
    // The count is read before sending, so an answer that arrives before the wait starts is still
    // counted.
    const int before = c.statusCount;
    // x goes into the high 16 bits and y into the low ones; e.g. (300, 200) gives 19661000. The
    // last word asks for the copy action.
    c.send(c.position, 0, (uint32_t(screenPoint.x()) << 16) | uint32_t(screenPoint.y() & 0xffff), XCB_CURRENT_TIME,
           c.copy);
    return c.waitForStatus(before);
}

bool XDragSource::accepted() const
{
    return connection_->statusAccepts;
}

bool XDragSource::drop()
{
    Connection& c = *connection_;
    // Cleared first so an XdndFinished from an earlier drop is not taken for this one.
    c.finishedSeen = false;
    c.send(c.drop, 0, XCB_CURRENT_TIME, 0, 0);
    // True only when XdndFinished arrived in time with its accept bit set.
    return waitUntil([&] { return c.finishedSeen.load(); }, kAnswerTimeoutMs) && c.finishedAccepted;
}

void XDragSource::leave()
{
    Connection& c = *connection_;
    // Sent without waiting, as XDND gives Leave no answer.
    c.send(c.leave, 0, 0, 0, 0);
}

} // namespace dp::test
