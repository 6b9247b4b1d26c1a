#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace dp::x11 {

// The X connection of the Qt application, or null when Qt does not run on X.
xcb_connection_t* connection();
xcb_window_t rootWindow(xcb_connection_t* connection);
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

// A reply that frees itself.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> reply(T* value)
{
    return Reply<T>(value, &std::free);
}

// The 32-bit values of a property (atoms, windows, cardinals); empty when absent.
std::vector<quint32> cardinals(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);
xcb_get_property_cookie_t requestProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                          quint32 longs = 1024);
// The bytes of a property of 8-bit values (a text); empty when absent.
QByteArray text(xcb_connection_t* connection, xcb_get_property_cookie_t cookie);
// Whether `values` (say a property's atoms) holds `value`.
bool contains(const std::vector<quint32>& values, quint32 value);

// The _NET_WM_DESKTOP of a window shown on every workspace.
inline constexpr quint32 allWorkspaces = 0xFFFFFFFFu;
// Whether a window whose _NET_WM_DESKTOP is `windowDesktop` shows on the workspace the root's _NET_CURRENT_DESKTOP
// `currentDesktop` names: either one unset counts as shown.
bool onCurrentWorkspace(const std::vector<quint32>& windowDesktop, const std::vector<quint32>& currentDesktop);

// Whether some client owns the compositing manager selection of the first screen.
bool compositingManagerRuns(xcb_connection_t* connection);

} // namespace dp::x11
