/*
 * Small xcb helpers for the X11 code: Qt's own X connection, the first root window, atoms, and
 * window properties read as 32-bit values or as bytes. Property reads are split into a request and
 * a reply, so callers can send several requests before waiting on any of them. Every reply goes
 * through reply(), which frees it.
 */
#include "platform/x11/XcbSupport.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>

namespace dp::x11 {

xcb_connection_t* connection()
{
    // qGuiApp is null before a QGuiApplication exists, and the native interface is null when Qt
    // runs on some other platform.
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* connection)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // Takes the first screen of the setup, whichever screen the display name picked.
    return xcb_setup_roots_iterator(setup).data->root;
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so an unknown name is created rather than refused.
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const auto answer = reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    // XCB_ATOM_NONE comes back only when the request itself fails.
    return answer ? answer->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_get_property_cookie_t requestProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                          quint32 longs)
{
    return xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, longs);
}

std::vector<quint32> cardinals(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const auto answer = reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!answer || answer->format != 32)
        return {};
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(answer.get()));
    // The value length is in bytes and each format-32 value takes four of them, so 12 bytes give 3
    // values.
    const int count = xcb_get_property_value_length(answer.get()) / 4;
    return std::vector<quint32>(values, values + count);
}

QByteArray text(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    const auto answer = reply(xcb_get_property_reply(connection, cookie, nullptr));
    if (!answer || answer->format != 8)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())),
                      xcb_get_property_value_length(answer.get()));
}

bool compositingManagerRuns(xcb_connection_t* connection)
{
    const xcb_atom_t selection = atom(connection, "_NET_WM_CM_S0");
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto answer =
        reply(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    return answer && answer->owner != XCB_NONE;
}

bool contains(const std::vector<quint32>& values, quint32 value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool onCurrentWorkspace(const std::vector<quint32>& windowDesktop, const std::vector<quint32>& currentDesktop)
{
    // Only the first value of each property counts; a window on allWorkspaces matches whatever the
    // current workspace is.
    return windowDesktop.empty() || currentDesktop.empty() || windowDesktop.front() == allWorkspaces ||
           windowDesktop.front() == currentDesktop.front();
}

} // namespace dp::x11
