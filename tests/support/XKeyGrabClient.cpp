/*
 * Opens its own X connection to probe key grabs on the root window. It finds keycodes in the core
 * keyboard map or by XKB key name, tries a passive grab with Control, Mod1 and Mod4 plus any extra
 * modifiers, and reads the server's verdict through checked requests. isTaken() reports a key as
 * taken when that grab fails, and otherwise releases its grab again.
 */
#include "tests/support/XKeyGrabClient.h"

#include "platform/x11/XkbKeyboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace dp::test {

namespace {

// Every grab and ungrab adds these three to the caller's extra modifiers.
constexpr quint16 allThreeMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

} // namespace

XKeyGrabClient::XKeyGrabClient(const QString& display)
    : connection_(xcb_connect(display.toLocal8Bit().constData(), nullptr))
{
    // root_ stays 0 when the connection failed.
    if (isConnected())
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XKeyGrabClient::~XKeyGrabClient()
{
    xcb_disconnect(connection_);
}

bool XKeyGrabClient::isConnected() const
{
    return xcb_connection_has_error(connection_) == 0;
}

quint8 XKeyGrabClient::keycode(quint32 keysym) const
{
    const std::vector<quint8> found = keycodes(keysym, 1);
    return found.empty() ? 0 : found.front();
}

std::vector<quint8> XKeyGrabClient::keycodes(quint32 keysym, size_t count, int from) const
{
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // Fetches the whole map in one request: keysyms_per_keycode columns for each keycode from min
    // to max.
    const int keys = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, quint8(keys)), nullptr);
    std::vector<quint8> found;
    if (!reply)
        return found;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKeycode = reply->keysyms_per_keycode;
    for (int i = 0; i < keys && found.size() < count; ++i) {
        const xcb_keysym_t* key = keysyms + i * perKeycode;
        // A keysym of 0 searches for keycodes with no symbol at all, otherwise only the first
        // column is compared; keycodes below `from` are skipped and the search stops at `count`
        // hits, e.g. keycodes(0, 2, 200) gives the first two empty keycodes from 200 up.
        const bool none = std::all_of(key, key + perKeycode, [](xcb_keysym_t k) { return k == 0; });
        if (setup->min_keycode + i >= from && (keysym != 0 ? key[0] == keysym : none))
            found.push_back(quint8(setup->min_keycode + i));
    }
    std::free(reply);
    return found;
}

quint8 XKeyGrabClient::keycodeAt(const char* name) const
{
    const std::optional<XkbKeyboard> keyboard = XkbKeyboard::start(connection_);
    if (!keyboard)
        return 0;
    // key{} zero-fills, so a short name is padded with zeros and a longer one is cut to the
    // array's size.
    XkbKeyName key{};
    std::copy_n(name, std::min(std::strlen(name), key.size()), key.begin());
    const std::map<XkbKeyName, quint8> keycodes = keyboard->keycodes();
    const auto found = keycodes.find(key);
    return found == keycodes.end() ? 0 : found->second;
}

bool XKeyGrabClient::grab(quint8 keycode, quint16 extra) const
{
    // owner_events is 1 and both modes are async; the checked cookie lets succeeds() learn whether
    // the server refused.
    return succeeds(xcb_grab_key_checked(connection_, 1, root_, allThreeMask | extra, keycode, XCB_GRAB_MODE_ASYNC,
                                         XCB_GRAB_MODE_ASYNC)
                        .sequence);
}

bool XKeyGrabClient::isTaken(quint8 keycode, quint16 extra) const
{
    // A failed grab counts as taken whatever the error was.
    if (!grab(keycode, extra))
        return true;
    // The probe's own grab is released again; a failed ungrab fails the running test.
    EXPECT_TRUE(succeeds(xcb_ungrab_key_checked(connection_, keycode, root_, allThreeMask | extra).sequence));
    return false;
}

bool XKeyGrabClient::succeeds(unsigned int sequence) const
{
    // Blocks until the server has handled the request; an error reply means it failed.
    xcb_generic_error_t* error = xcb_request_check(connection_, xcb_void_cookie_t{sequence});
    std::free(error);
    return error == nullptr;
}

} // namespace dp::test
