#pragma once

#include <Qt>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace dp {

// A key combination: the key by its place on the keyboard, given as the virtual key code of that place on the US
// layout (P is 35), so that it stays the same key whichever layout is active; and the modifiers held with it, of
// which Control, Alt and Meta (the Super key) count.
struct HotKeyCombination {
    quint32 keyCode = 0;
    Qt::KeyboardModifiers modifiers;

    friend bool operator==(const HotKeyCombination&, const HotKeyCombination&) = default;
};

// The identifier a registration is given back with when its combination is pressed.
struct HotKeyID {
    quint32 signature = 0;
    quint32 id = 0;

    friend bool operator==(const HotKeyID&, const HotKeyID&) = default;
};

// What registerHotKey hands back, to release the registration with.
using HotKeyRef = quint64;

// Key combinations that reach the program whichever window has the keyboard. Main thread only; presses are
// delivered on the main thread.
class GlobalHotKeys {
public:
    using PressedHandler = std::function<void(HotKeyID)>;

    virtual ~GlobalHotKeys() = default;

    // Claims the combination for the whole desktop session. Nothing when it can't be had: another program holds
    // it, this program registered it already, or the keyboard has no key at that place. Both calls return
    // once the desktop has done it: a registered combination is held, and a released one is free for others.
    virtual std::optional<HotKeyRef> registerHotKey(HotKeyCombination combination, HotKeyID id) = 0;
    virtual void unregisterHotKey(HotKeyRef ref) = 0;
    // Replaces the handler that every press of a registered combination is given to.
    virtual void setPressedHandler(PressedHandler handler) = 0;
};

} // namespace dp
