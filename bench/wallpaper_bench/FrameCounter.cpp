/*
 * Speaks the DAMAGE extension by hand over its own X connection. watch() asks for version 1.1,
 * then creates a damage object on one window or the root. collect() drains the events, counting
 * every report, and counts a new picture when a report comes more than 4 ms of server time after
 * the previous one.
 */
#include "FrameCounter.h"

#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace dp::bench {

namespace {

xcb_extension_t damageExtension = {"DAMAGE", 0};

constexpr quint8 queryVersionOpcode = 0;
constexpr quint8 createOpcode = 1;
constexpr quint8 reportRawRectangles = 0;

struct QueryVersionRequest {
    quint8 majorOpcode;
    quint8 minorOpcode;
    quint16 length;
    quint32 clientMajorVersion;
    quint32 clientMinorVersion;
};

struct CreateRequest {
    quint8 majorOpcode;
    quint8 minorOpcode;
    quint16 length;
    quint32 damage;
    quint32 drawable;
    quint8 level;
    quint8 pad[3];
};

// Sends one request of the extension (xcb fills in the opcodes and the length) and gives its sequence number.
template <typename Request>
unsigned int send(xcb_connection_t* connection, Request& request, quint8 opcode, bool isVoid)
{
    // xcb_send_request needs room before the vector for its own use, so the request goes in
    // parts[2], its padding in parts[3], and parts[0] and parts[1] are left to it.
    const xcb_protocol_request_t description = {2, &damageExtension, opcode, quint8(isVoid ? 1 : 0)};
    iovec parts[4];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    parts[3].iov_base = nullptr;
    // Bytes needed to reach a multiple of four: 0 for the 12- and 16-byte requests here, 3 for a
    // 17-byte one.
    parts[3].iov_len = -sizeof request & 3;
    return xcb_send_request(connection, XCB_REQUEST_CHECKED, parts + 2, &description);
}

} // namespace

FrameCounter::FrameCounter(const QString& displayName)
{
    watch(displayName, 0);
}

FrameCounter::FrameCounter(const QString& displayName, quint32 window)
{
    watch(displayName, window);
}

void FrameCounter::watch(const QString& displayName, quint32 drawable)
{
    const QByteArray name = displayName.toLocal8Bit();
    connection_ = xcb_connect(name.constData(), nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &damageExtension);
    if (!extension || !extension->present)
        return;
    // DamageNotify is the extension's first event, so its code is first_event.
    firstEvent_ = extension->first_event;

    // The version must be agreed before anything else is asked of the extension.
    QueryVersionRequest query{0, 0, 0, 1, 1};
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(connection_, send(connection_, query, queryVersionOpcode, false), &error);
    std::free(error);
    // Without a reply (an error, freed above) damage_ stays 0 and isWatching() is false.
    if (!reply)
        return;
    std::free(reply);

    if (!drawable)
        drawable = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    CreateRequest create{0, 0, 0, xcb_generate_id(connection_), drawable, reportRawRectangles, {0, 0, 0}};
    const xcb_void_cookie_t cookie{send(connection_, create, createOpcode, true)};
    if (xcb_generic_error_t* failed = xcb_request_check(connection_, cookie)) {
        std::free(failed);
        return;
    }
    damage_ = create.damage;
}

FrameCounter::~FrameCounter()
{
    if (connection_)
        xcb_disconnect(connection_);
}

void FrameCounter::collect()
{
    if (!damage_)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit only marks events sent by another client, so it is cleared before comparing.
        if ((event->response_type & 0x7f) == firstEvent_) {
            // DamageNotify: type, level, sequence, drawable, damage, then the server time.
            quint32 time = 0;
            std::memcpy(&time, reinterpret_cast<const char*>(event) + 12, sizeof time);
            ++reports_;
            // Unsigned subtraction keeps the gap right across a wrap of the server clock. Reports
            // at 1000, 1002 and 1010 count as two pictures: the first because none was seen, the
            // last because 8 > 4.
            if (!seenAny_ || time - lastTime_ > 4)
                ++pictures_;
            seenAny_ = true;
            lastTime_ = time;
        }
        std::free(event);
    }
}

void FrameCounter::reset()
{
    collect();
    pictures_ = 0;
    reports_ = 0;
}

} // namespace dp::bench
