/*
 * Turns the screen-saver extension's notify events into calls of the displaySlept and displayWoke
 * handlers. start selects the events on the root window and watches the connection's socket with a
 * QSocketNotifier. readEvents then takes every queued event each time the socket is readable.
 */
#include "platform/x11/XScreenSaverEvents.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace dp {

XScreenSaverEvents::XScreenSaverEvents(const QString& displayName, QObject* parent)
    : QObject(parent), connection_(displayName)
{
}

void XScreenSaverEvents::start(SystemEventHandlers handlers)
{
    handlers_ = std::move(handlers);
    // A second start only replaces the handlers: the notifier already exists, so the events are
    // not selected again and no second notifier is made.
    if (notifier_ || !connection_.isUsable())
        return;
    xcb_connection_t* c = connection_.connection();
    xcb_screensaver_select_input(c, connection_.rootWindow(), XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    xcb_flush(c);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &XScreenSaverEvents::readEvents);
    readEvents();
}

void XScreenSaverEvents::readEvents()
{
    xcb_connection_t* c = connection_.connection();
    const int notify = connection_.firstEvent() + XCB_SCREENSAVER_NOTIFY;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
        // The top bit of response_type marks an event sent by another client; masking it off lets
        // such events match the notify code too.
        if ((event->response_type & 0x7f) == notify) {
            const auto state = reinterpret_cast<xcb_screensaver_notify_event_t*>(event)->state;
            if (state == XCB_SCREENSAVER_STATE_ON && handlers_.displaySlept)
                handlers_.displaySlept();
            else if (state == XCB_SCREENSAVER_STATE_OFF && handlers_.displayWoke)
                handlers_.displayWoke();
        }
        std::free(event);
    }
    // A lost server: stop listening rather than spin on a dead socket.
    if (xcb_connection_has_error(c))
        notifier_->setEnabled(false);
}

} // namespace dp
