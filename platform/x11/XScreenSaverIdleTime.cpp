/*
 * Reads the X server's time since the last user input with one screen-saver query and gives it in
 * seconds, or 0 when the connection is unusable or no reply comes.
 */
#include "platform/x11/XScreenSaverIdleTime.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace dp {

double XScreenSaverIdleTime::secondsSinceLastInput() const
{
    if (!connection_.isUsable())
        return 0;
    xcb_connection_t* c = connection_.connection();
    xcb_screensaver_query_info_reply_t* info =
        xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, connection_.rootWindow()), nullptr);
    if (!info)
        return 0;
    const double seconds = info->ms_since_user_input / 1000.0;
    std::free(info);
    return seconds;
}

} // namespace dp
