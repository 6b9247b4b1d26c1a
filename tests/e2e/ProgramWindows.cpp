/*
 * Reads an X display over a connection of its own to find which top-level windows belong to a
 * process and describe them, and sends the few requests a test needs to move or close one. Each
 * query sends an xcb request, waits for its reply, owns the reply with a unique_ptr that calls
 * free, and treats a null reply as empty. shown builds the list that find and findAtLeast filter;
 * child, childId, frame and hasFocus walk the window tree down or up from a given window. When the
 * constructor cannot connect, connection_ stays null and the methods that check it return empty
 * values.
 */
#include "tests/e2e/ProgramWindows.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace dp::test {

namespace {

// xcb replies are allocated with malloc and must be released with free.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> reply(T* value)
{
    return Reply<T>(value, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 0, so the server creates the atom when it lacks it.
    const auto answer = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    // A failed request gives XCB_ATOM_NONE, which matches no property.
    return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name)
{
    // Reads at most 1024 32-bit units (4096 bytes) of any type from offset 0; longer values are
    // cut there.
    const auto answer = reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    if (!answer)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())),
                      xcb_get_property_value_length(answer.get()));
}

// The first 32-bit value in host byte order; shorter or missing values read as 0. A _NET_WM_PID of
// 4321 gives 4321, a window without one gives 0.
quint32 firstCardinal(const QByteArray& value)
{
    quint32 first = 0;
    if (value.size() >= 4)
        std::memcpy(&first, value.constData(), 4);
    return first;
}

QRect geometryOnScreen(xcb_connection_t* c, xcb_window_t window, xcb_window_t root)
{
    const auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // Translating the window's origin (0,0) to root coordinates gives its place on the screen even
    // inside a frame, where its own geometry is relative to the parent.
    const auto position =
        reply(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
    if (!geometry || !position)
        return {};
    return QRect(position->dst_x, position->dst_y, geometry->width, geometry->height);
}

std::vector<xcb_window_t> children(xcb_connection_t* c, xcb_window_t window)
{
    const auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* list = xcb_query_tree_children(tree.get());
    // The children are copied out before the reply holding them is freed.
    return std::vector<xcb_window_t>(list, list + xcb_query_tree_children_length(tree.get()));
}

// The top-level windows of the display: those a window manager lists as its clients, else the root's children.
std::vector<xcb_window_t> topLevelWindows(xcb_connection_t* c, xcb_window_t root)
{
    // The client list holds window ids as 32-bit values; it is empty when no window manager sets
    // it.
    const QByteArray clients = property(c, root, atom(c, "_NET_CLIENT_LIST"));
    if (clients.isEmpty())
        return children(c, root);
    // size/4 drops a trailing partial value.
    std::vector<xcb_window_t> windows(clients.size() / 4);
    std::memcpy(windows.data(), clients.constData(), windows.size() * 4);
    return windows;
}

} // namespace

ProgramWindows::ProgramWindows(const QString& display)
{
    const QByteArray name = display.toLocal8Bit();
    connection_ = xcb_connect(name.constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, and that object must still be
    // disconnected; a null connection_ marks the failure.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
    }
}

ProgramWindows::~ProgramWindows()
{
    if (connection_)
        xcb_disconnect(connection_);
}

std::vector<ProgramWindow> ProgramWindows::shown(qint64 pid) const
{
    std::vector<ProgramWindow> windows;
    if (!connection_)
        return windows;
    xcb_connection_t* c = connection_;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const xcb_atom_t typeAtom = atom(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t desktop = atom(c, "_NET_WM_WINDOW_TYPE_DESKTOP");
    for (const xcb_window_t window : topLevelWindows(c, root)) {
        // Windows without a pid property read 0 and are skipped.
        if (firstCardinal(property(c, window, pidAtom)) != quint32(pid))
            continue;
        // Only the first type in the list is compared, so a window whose first type is desktop is
        // left out.
        if (firstCardinal(property(c, window, typeAtom)) == desktop)
            continue;
        const auto attributes =
            reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        // Unmapped windows, and mapped ones under an unmapped parent, are skipped.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        ProgramWindow shown;
        shown.id = window;
        shown.geometry = geometryOnScreen(c, window, root);
        const QByteArray name = property(c, window, atom(c, "_NET_WM_NAME"));
        // _NET_WM_NAME is preferred; when it is absent WM_NAME is used, also decoded as UTF-8.
        shown.title = QString::fromUtf8(name.isEmpty() ? property(c, window, XCB_ATOM_WM_NAME) : name);
        shown.viewable = true;
        // 0 when the window belongs to no other window.
        shown.transientFor = firstCardinal(property(c, window, XCB_ATOM_WM_TRANSIENT_FOR));
        windows.push_back(shown);
    }
    return windows;
}

ProgramWindow ProgramWindows::find(qint64 pid, QSize size) const
{
    // The first match in client-list or tree order; a default ProgramWindow with id 0 means none.
    for (const ProgramWindow& window : shown(pid))
        if (window.geometry.size() == size)
            return window;
    return {};
}

ProgramWindow ProgramWindows::findAtLeast(qint64 pid, QSize size) const
{
    for (const ProgramWindow& window : shown(pid))
        if (window.geometry.width() >= size.width() && window.geometry.height() >= size.height())
            return window;
    return {};
}

QRect ProgramWindows::child(quint32 window, QSize size) const
{
    if (!connection_)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    const quint32 found = childId(window, size);
    return found ? geometryOnScreen(connection_, found, root) : QRect();
}

quint32 ProgramWindows::childId(quint32 window, QSize size) const
{
    if (!connection_)
        return 0;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // Only direct children are searched, matched by size alone.
    for (const xcb_window_t child : children(connection_, window))
        if (geometryOnScreen(connection_, child, root).size() == size)
            return child;
    return 0;
}

bool ProgramWindows::hasFocus(quint32 window) const
{
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &std::free);
    xcb_window_t at = focus ? focus->focus : xcb_window_t(XCB_WINDOW_NONE);
    // Walks up from the focused window; None or PointerRoot means no single window holds the
    // focus.
    while (at != XCB_WINDOW_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT) {
        if (at == window)
            return true;
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, at), nullptr), &std::free);
        // A window whose parent is the root is top-level, so reaching one that is not `window`
        // means the focus lies elsewhere.
        if (!tree || tree->parent == tree->root)
            return false;
        at = tree->parent;
    }
    return false;
}

QRect ProgramWindows::frame(quint32 window) const
{
    if (!connection_)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_window_t outermost = window;
    // Climbs until the parent is the root: under a window manager that is the frame, without one
    // the window itself.
    for (;;) {
        const auto tree = reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, outermost), nullptr));
        if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        outermost = tree->parent;
    }
    return geometryOnScreen(connection_, outermost, root);
}

std::vector<quint32> ProgramWindows::motifHints(quint32 window) const
{
    if (!connection_)
        return {};
    const QByteArray value = property(connection_, window, atom(connection_, "_MOTIF_WM_HINTS"));
    // At most three values are kept; a five-value property of 20 bytes gives flags, functions and
    // decorations.
    std::vector<quint32> hints(std::min<qsizetype>(value.size() / 4, 3));
    std::memcpy(hints.data(), value.constData(), hints.size() * 4);
    return hints;
}

void ProgramWindows::configure(quint32 window, QRect geometry) const
{
    if (!connection_)
        return;
    // The values follow the order of the mask bits (x, y, width, height), as the X protocol
    // requires.
    const uint32_t values[] = {uint32_t(geometry.x()), uint32_t(geometry.y()), uint32_t(geometry.width()),
                               uint32_t(geometry.height())};
    xcb_configure_window(connection_, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    // No reply is awaited, so without the flush the request could stay in the buffer.
    xcb_flush(connection_);
}

void ProgramWindows::close(quint32 window) const
{
    if (!connection_)
        return;
    // Zero-initialised, so the unused data words and fields are 0.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection_, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection_, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask sends the message to the client that created the window, which is the
    // program.
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

} // namespace dp::test
