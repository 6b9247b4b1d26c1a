#include "platform/x11/XkbKeyboard.h"

#include "platform/x11/XcbSupport.h"

#include <algorithm>

// The header names a field `explicit`, which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace dp {

namespace {

constexpr quint16 changeEvents =
    XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_NAMES_NOTIFY;
constexpr quint16 changedMapParts = XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;

} // namespace

std::optional<XkbKeyboard> XkbKeyboard::start(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!extension || !extension->present)
        return std::nullopt;
    // The server answers no other XKB request of a client that has not said which version it speaks.
    const auto use = x11::reply(xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported)
        return std::nullopt;
    // A client that speaks XKB no longer gets the core keyboard-mapping news of a new keyboard, only XKB's own.
    xcb_xkb_select_events(connection, XCB_XKB_ID_USE_CORE_KBD, changeEvents, 0, changeEvents, changedMapParts,
                          changedMapParts, nullptr);
    return XkbKeyboard(connection, extension->first_event);
}

std::map<XkbKeyName, quint8> XkbKeyboard::keycodes() const
{
    std::map<XkbKeyName, quint8> keycodes;
    const auto names = x11::reply(xcb_xkb_get_names_reply(
        connection_, xcb_xkb_get_names(connection_, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_NAME_DETAIL_KEY_NAMES), nullptr));
    if (!names)
        return keycodes;
    xcb_xkb_get_names_value_list_t values{};
    xcb_xkb_get_names_value_list_unpack(xcb_xkb_get_names_value_list(names.get()), names->nTypes, names->indicators,
                                        names->virtualMods, names->groupNames, names->nKeys, names->nKeyAliases,
                                        names->nRadioGroups, names->which, &values);
    if (!values.keyNames)
        return keycodes;
    for (int i = 0; i < names->nKeys; ++i) {
        XkbKeyName name;
        std::copy_n(values.keyNames[i].name, name.size(), name.begin());
        if (name != XkbKeyName{})
            keycodes.emplace(name, quint8(names->firstKey + i));
    }
    return keycodes;
}

bool XkbKeyboard::tellsOfChange(const xcb_generic_event_t& event) const
{
    if ((event.response_type & 0x7f) != firstEvent_)
        return false;
    // Every XKB event carries its own kind in the byte after the response type.
    const quint8 kind = event.pad0;
    return kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY || kind == XCB_XKB_NAMES_NOTIFY;
}

} // namespace dp
