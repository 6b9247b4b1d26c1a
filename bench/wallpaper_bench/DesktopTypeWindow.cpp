/*
 * Opens its own X connection, creates a black-backed window the size of the first screen on its
 * root, marks it with the desktop window type and maps it. The id is stored only after a server
 * round trip, and the destructor destroys the window and closes the connection.
 */
#include "DesktopTypeWindow.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace dp::bench {

namespace {
// Asks the server for the atom of `name` and waits for the answer; gives XCB_ATOM_NONE when no
// reply came.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}
} // namespace

DesktopTypeWindow::DesktopTypeWindow(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    connection_ = xcb_connect(name.constData(), nullptr);
    // On a failed connection window_ stays 0, which id() reports as not made.
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    const xcb_window_t window = xcb_generate_id(connection_);
    const quint32 values[] = {screen->black_pixel};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    const xcb_atom_t desktop = atom(connection_, "_NET_WM_WINDOW_TYPE_DESKTOP");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom(connection_, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &desktop);
    xcb_map_window(connection_, window);
    // A round trip: the window exists on the server before anyone is told its id.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    window_ = window;
}

DesktopTypeWindow::~DesktopTypeWindow()
{
    if (window_)
        xcb_destroy_window(connection_, window_);
    if (connection_) {
        // Pushes the queued destroy request out before the connection closes.
        xcb_flush(connection_);
        xcb_disconnect(connection_);
    }
}

} // namespace dp::bench
