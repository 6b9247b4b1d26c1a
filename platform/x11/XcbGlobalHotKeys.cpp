#include "platform/x11/XcbGlobalHotKeys.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <xcb/xcb.h>

namespace dp {

namespace {

constexpr quint32 numLockKeysym = 0xff7f;
constexpr quint16 modifierMasks[] = {XCB_MOD_MASK_SHIFT, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_CONTROL, XCB_MOD_MASK_1,
                                     XCB_MOD_MASK_2,     XCB_MOD_MASK_3,    XCB_MOD_MASK_4,       XCB_MOD_MASK_5};
constexpr quint16 allModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                                 XCB_MOD_MASK_2 | XCB_MOD_MASK_3 | XCB_MOD_MASK_4 | XCB_MOD_MASK_5;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

quint16 xModifiers(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// XKB's names of the places on the US layout that the hot keys are put on, by their virtual key codes.
struct KeyPlace {
    quint32 keyCode;
    XkbKeyName name;
};
constexpr KeyPlace usKeyPlaces[] = {
    {35, xkbKeyName("AD10")},  // P
    {46, xkbKeyName("AB07")},  // M
    {47, xkbKeyName("AB09")},  // period
    {123, xkbKeyName("LEFT")}, // left arrow
    {124, xkbKeyName("RGHT")}, // right arrow
};

// The keys that give NumLock in the core keyboard map, taken from the lowest level where any key has it.
std::vector<quint8> numLockKeys(const xcb_get_keyboard_mapping_reply_t& keyboard, int firstKeycode)
{
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(&keyboard);
    const int perKeycode = keyboard.keysyms_per_keycode;
    const int keycodeCount = perKeycode == 0 ? 0 : xcb_get_keyboard_mapping_keysyms_length(&keyboard) / perKeycode;
    std::vector<quint8> found;
    for (int column = 0; column < perKeycode && found.empty(); ++column) {
        for (int i = 0; i < keycodeCount; ++i) {
            if (keysyms[i * perKeycode + column] == numLockKeysym)
                found.push_back(quint8(firstKeycode + i));
        }
    }
    return found;
}

// The modifier that one of `numLockKeys` is on, 0 when none is.
quint16 numLockMask(const std::vector<quint8>& numLockKeys, const xcb_get_modifier_mapping_reply_t& modifiers)
{
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(&modifiers);
    const int perModifier = modifiers.keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode != 0 && std::find(numLockKeys.begin(), numLockKeys.end(), keycode) != numLockKeys.end())
                return modifierMasks[modifier];
        }
    }
    return 0;
}

} // namespace

// The key code at each named place of the keyboard, and the modifier NumLock is on.
struct XcbGlobalHotKeys::KeyboardMap {
    std::map<XkbKeyName, quint8> keycodes;
    quint16 numLock = 0;

    // The key at the place that `keyCode` names on the US layout; nothing when this keyboard has no key there.
    std::optional<quint8> keycodeAt(quint32 keyCode) const
    {
        const auto place = std::find_if(std::begin(usKeyPlaces), std::end(usKeyPlaces),
                                        [keyCode](const KeyPlace& p) { return p.keyCode == keyCode; });
        if (place == std::end(usKeyPlaces))
            return std::nullopt;
        const auto found = keycodes.find(place->name);
        if (found == keycodes.end())
            return std::nullopt;
        return found->second;
    }
};

void XcbGlobalHotKeys::Grab::place(const KeyboardMap& map)
{
    keycode = map.keycodeAt(combination.keyCode);
    lockVariants = {0, XCB_MOD_MASK_LOCK};
    if (map.numLock != 0 && !(modifiers & map.numLock)) {
        lockVariants.push_back(map.numLock);
        lockVariants.push_back(XCB_MOD_MASK_LOCK | map.numLock);
    }
}

XcbGlobalHotKeys::XcbGlobalHotKeys(const QByteArray& displayName, QObject* parent) : QObject(parent)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(),
                                               &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
    root_ = screens.data->root;
    xkb_ = XkbKeyboard::start(connection_);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &XcbGlobalHotKeys::readEvents);
}

XcbGlobalHotKeys::~XcbGlobalHotKeys()
{
    delete notifier_;
    if (connection_)
        xcb_disconnect(connection_); // releases every grab of this connection
}

XcbGlobalHotKeys::KeyboardMap XcbGlobalHotKeys::keyboardMap() const
{
    KeyboardMap map;
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const xcb_get_keyboard_mapping_cookie_t keyboardCookie =
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, quint8(count));
    const xcb_get_modifier_mapping_cookie_t modifierCookie = xcb_get_modifier_mapping(connection_);
    // Asked while the server answers the two requests above.
    if (xkb_)
        map.keycodes = xkb_->keycodes();
    XcbReply<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(connection_, keyboardCookie, nullptr));
    XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection_, modifierCookie, nullptr));
    if (keyboard && modifiers)
        map.numLock = numLockMask(numLockKeys(*keyboard, setup->min_keycode), *modifiers);
    return map;
}

std::optional<HotKeyRef> XcbGlobalHotKeys::registerHotKey(HotKeyCombination combination, HotKeyID id)
{
    if (!connection_)
        return std::nullopt;
    for (const auto& [ref, grab] : grabs_) {
        if (grab.combination == combination)
            return std::nullopt;
    }
    Grab grab{combination, id, std::nullopt, xModifiers(combination.modifiers), {}};
    if (grab.modifiers == 0)
        return std::nullopt;
    const KeyboardMap map = keyboardMap();
    ignoredModifiers_ = XCB_MOD_MASK_LOCK | map.numLock;
    grab.place(map);
    const bool granted = grabKeys({&grab}).front();
    readEventsSoon();
    if (!grab.keycode)
        return std::nullopt;
    if (!granted) {
        ungrab(grab);
        return std::nullopt;
    }
    grabs_[++lastRef_] = std::move(grab);
    return lastRef_;
}

// Grabs each of `grabs` on its key with its lock variants; gives, for each, whether every grab was granted.
std::vector<bool> XcbGlobalHotKeys::grabKeys(const std::vector<Grab*>& grabs)
{
    // Send every grab, then collect the answers: a combination another client holds comes back as BadAccess.
    std::vector<std::vector<xcb_void_cookie_t>> cookies(grabs.size());
    for (size_t g = 0; g < grabs.size(); ++g) {
        const Grab& grab = *grabs[g];
        if (!grab.keycode)
            continue;
        for (const quint16 variant : grab.lockVariants) {
            cookies[g].push_back(xcb_grab_key_checked(connection_, 1, root_, grab.modifiers | variant, *grab.keycode,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        }
    }
    std::vector<bool> granted;
    for (const std::vector<xcb_void_cookie_t>& grabCookies : cookies) {
        bool refused = false;
        for (const xcb_void_cookie_t cookie : grabCookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                refused = true;
                std::free(error);
            }
        }
        granted.push_back(!refused);
    }
    return granted;
}

void XcbGlobalHotKeys::unregisterHotKey(HotKeyRef ref)
{
    const auto it = grabs_.find(ref);
    if (it == grabs_.end())
        return;
    ungrab(it->second);
    grabs_.erase(it);
}

void XcbGlobalHotKeys::ungrab(const Grab& grab)
{
    // Releasing a combination another client holds leaves that client's grab alone. Each release is waited for,
    // so that the combination is free for others once this returns, not only once the server gets to it.
    std::vector<xcb_void_cookie_t> cookies;
    if (grab.keycode) {
        for (const quint16 variant : grab.lockVariants)
            cookies.push_back(xcb_ungrab_key_checked(connection_, *grab.keycode, root_, grab.modifiers | variant));
    }
    for (const xcb_void_cookie_t cookie : cookies)
        std::free(xcb_request_check(connection_, cookie));
    readEventsSoon();
}

void XcbGlobalHotKeys::followKeyboardMap()
{
    const KeyboardMap map = keyboardMap();
    ignoredModifiers_ = XCB_MOD_MASK_LOCK | map.numLock;
    // A combination whose key and lock variants stay as they were keeps its grabs, so that it works all through the
    // change. The others let go of all their old grabs before any takes its new key, which may be another's old one.
    std::vector<Grab*> moved;
    for (auto& [ref, grab] : grabs_) {
        Grab placed = grab;
        placed.place(map);
        if (placed.keycode == grab.keycode && placed.lockVariants == grab.lockVariants)
            continue;
        ungrab(grab);
        grab.keycode = placed.keycode;
        grab.lockVariants = std::move(placed.lockVariants);
        moved.push_back(&grab);
    }
    const std::vector<bool> granted = grabKeys(moved);
    // A combination that another client holds on its new key stays registered without a key until the map
    // changes again.
    for (size_t g = 0; g < moved.size(); ++g) {
        if (!granted[g]) {
            ungrab(*moved[g]);
            moved[g]->keycode.reset();
        }
    }
    readEventsSoon();
}

void XcbGlobalHotKeys::readEventsSoon()
{
    // Replies may have brought events along into the connection's queue, which the socket notifier never sees.
    QMetaObject::invokeMethod(this, &XcbGlobalHotKeys::readEvents, Qt::QueuedConnection);
}

void XcbGlobalHotKeys::readEvents()
{
    if (!connection_)
        return;
    std::vector<HotKeyID> pressed;
    bool mapChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const XcbReply<xcb_generic_event_t> owned(event);
        const quint8 type = event->response_type & 0x7f;
        if (type == XCB_KEY_RELEASE) {
            const auto* key = reinterpret_cast<const xcb_key_release_event_t*>(event);
            repeats_.release(key->detail, key->time);
        } else if (type == XCB_KEY_PRESS) {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            if (!repeats_.press(key->detail, key->time))
                continue;
            const quint16 state = key->state & allModifiers & ~ignoredModifiers_;
            for (const auto& [ref, grab] : grabs_) {
                if (grab.modifiers == state && grab.keycode == key->detail) {
                    pressed.push_back(grab.id);
                    break;
                }
            }
        } else if (type == XCB_MAPPING_NOTIFY) {
            const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            mapChanged = mapChanged || mapping->request != XCB_MAPPING_POINTER;
        } else if (xkb_ && xkb_->tellsOfChange(*event)) {
            mapChanged = true;
        }
    }
    if (xcb_connection_has_error(connection_))
        notifier_->setEnabled(false); // the display is gone; its socket would stay readable forever
    else if (mapChanged && !grabs_.empty())
        followKeyboardMap(); // once for however many changes came together
    const PressedHandler handler = handler_;
    for (const HotKeyID id : pressed) {
        if (handler)
            handler(id);
    }
}

} // namespace dp
