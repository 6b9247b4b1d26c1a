/*
 * Opens a separate XCB connection, finds the root window of the screen that the display name
 * selects, and checks that the server has the screen-saver extension; a failed step leaves the
 * object unusable rather than throwing.
 */
#include "platform/x11/ScreenSaverConnection.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace dp {

ScreenSaverConnection::ScreenSaverConnection(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    int screenNumber = 0;
    // A null name makes xcb use $DISPLAY, and screenNumber receives the screen the name selects.
    connection_ = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    // This steps to that screen; a number past the last screen leaves rem at 0 and the root unset.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return;
    root_ = screens.data->root;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_screensaver_id);
    hasExtension_ = extension && extension->present;
    if (hasExtension_)
        firstEvent_ = extension->first_event;
}

ScreenSaverConnection::~ScreenSaverConnection()
{
    // xcb_connect never gives null: even a failed connection is an object to free.
    if (connection_)
        xcb_disconnect(connection_);
}

bool ScreenSaverConnection::isUsable() const
{
    // The error state is checked again here because the connection can break after construction.
    return connection_ && hasExtension_ && root_ != 0 && !xcb_connection_has_error(connection_);
}

} // namespace dp
