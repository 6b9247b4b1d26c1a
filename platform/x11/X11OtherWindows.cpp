/*
 * Minimizes other programs' windows and brings them back, over the X connection Qt uses.
 * iconifyOthers() reads the window manager's client list from the root window, filters it, sends
 * each remaining window an iconify request and returns their ids. showAgain() takes that list back
 * and maps the ids still listed.
 */
#include "platform/x11/X11OtherWindows.h"

#include "platform/x11/XcbSupport.h"

#include <QCoreApplication>

namespace dp {

using namespace x11;

namespace {

constexpr quint32 iconicState = 3;

} // namespace

QList<quint32> X11OtherWindows::iconifyOthers()
{
    xcb_connection_t* c = connection();
    if (!c)
        return {};
    const xcb_window_t root = rootWindow(c);
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t currentDesktop = atom(c, "_NET_CURRENT_DESKTOP");
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    const xcb_atom_t type = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t normal = atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t hidden = atom(c, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t pid = atom(c, "_NET_WM_PID");
    const xcb_atom_t changeState = atom(c, "WM_CHANGE_STATE");

    // The current workspace is read once; each client's own workspace is compared with it.
    const std::vector<quint32> workspace = cardinals(c, requestProperty(c, root, currentDesktop, 1));
    const quint32 ownPid = quint32(QCoreApplication::applicationPid());
    QList<quint32> iconified;
    // Each test is its own round trip per window; a window lacking the type or PID property is not
    // excluded by that test.
    for (const quint32 window : cardinals(c, requestProperty(c, root, clientList))) {
        const std::vector<quint32> types = cardinals(c, requestProperty(c, window, type));
        if (!types.empty() && !contains(types, normal))
            continue;
        const std::vector<quint32> on = cardinals(c, requestProperty(c, window, desktop, 1));
        if (!onCurrentWorkspace(on, workspace))
            continue;
        if (contains(cardinals(c, requestProperty(c, window, state)), hidden))
            continue;
        const std::vector<quint32> owner = cardinals(c, requestProperty(c, window, pid, 1));
        // Windows of this process are recognized by their PID and left alone.
        if (!owner.empty() && owner.front() == ownPid)
            continue;

        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = changeState;
        message.data.data32[0] = iconicState;
        // The message goes to the root window with the substructure masks, where the window
        // manager receives it; the returned list holds the windows asked, not ones confirmed
        // iconified.
        xcb_send_event(c, false, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        iconified << window;
    }
    xcb_flush(c);
    return iconified;
}

void X11OtherWindows::showAgain(const QList<quint32>& windows)
{
    xcb_connection_t* c = connection();
    if (!c || windows.isEmpty())
        return;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST");
    // Windows that have left the client list since they were iconified are skipped rather than
    // mapped.
    const std::vector<quint32> clients = cardinals(c, requestProperty(c, rootWindow(c), clientList));
    for (const quint32 window : windows)
        if (contains(clients, window))
            xcb_map_window(c, window);
    xcb_flush(c);
}

} // namespace dp
