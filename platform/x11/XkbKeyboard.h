#pragma once

#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <xcb/xcb.h>

namespace dp {

// The name XKB gives a key by its place on the keyboard, whichever symbols the layout puts there: four characters,
// padded with NULs when shorter. "AD10" is the place of the US layout's P, "RGHT" the right arrow's.
using XkbKeyName = std::array<char, 4>;

constexpr XkbKeyName xkbKeyName(const char (&text)[5])
{
    return {text[0], text[1], text[2], text[3]};
}

// The XKEYBOARD extension on an X connection: the key code at each named place of the core keyboard, and the news
// that the keyboard, its symbols, its modifiers or its key names changed.
class XkbKeyboard {
public:
    // Starts XKB on `connection` and asks for that news. Nothing when the server has no XKB.
    static std::optional<XkbKeyboard> start(xcb_connection_t* connection);

    // The key code of every named key, as the server has them now.
    std::map<XkbKeyName, quint8> keycodes() const;
    // Whether `event`, read from the connection, is that news.
    bool tellsOfChange(const xcb_generic_event_t& event) const;

private:
    XkbKeyboard(xcb_connection_t* connection, quint8 firstEvent) : connection_(connection), firstEvent_(firstEvent) {}

    xcb_connection_t* connection_;
    quint8 firstEvent_;
};

} // namespace dp
