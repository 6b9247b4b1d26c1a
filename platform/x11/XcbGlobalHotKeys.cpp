#include "platform/x11/XcbGlobalHotKeys.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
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

// The core keyboard map: for each key code from `first`, `perKeycode` keysyms (groups and levels); and the
// modifier NumLock is on.
struct XcbGlobalHotKeys::KeyboardMap {
    int first = 0;
    int perKeycode = 0;
    std::vector<quint32> keysyms;
    quint16 numLock = 0;

    int keycodeCount() const { return perKeycode == 0 ? 0 : int(keysyms.size()) / perKeycode; }

    // The keys that produce `keysym`, taken from the lowest level where any key has it, so a symbol that one
    // key gives unshifted is not also claimed on a key that gives it only with Shift or in another group.
    std::vector<quint8> keycodesFor(quint32 keysym) const
    {
        std::vector<quint8> found;
        for (int column = 0; column < perKeycode && found.empty(); ++column) {
            for (int i = 0; i < keycodeCount(); ++i) {
                if (keysyms[size_t(i * perKeycode + column)] == keysym)
                    found.push_back(quint8(first + i));
            }
        }
        return found;
    }
};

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
    map.first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const xcb_get_keyboard_mapping_cookie_t keyboardCookie =
        xcb_get_keyboard_mapping(connection_, setup->min_keycode, quint8(count));
    const xcb_get_modifier_mapping_cookie_t modifierCookie = xcb_get_modifier_mapping(connection_);
    XcbReply<xcb_get_keyboard_mapping_reply_t> keyboard(
        xcb_get_keyboard_mapping_reply(connection_, keyboardCookie, nullptr));
    XcbReply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(connection_, modifierCookie, nullptr));
    if (!keyboard)
        return map;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
    map.perKeycode = keyboard->keysyms_per_keycode;
    map.keysyms.assign(keysyms, keysyms + length);
    if (modifiers)
        map.numLock = numLockMask(map.keycodesFor(numLockKeysym), *modifiers);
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
    Grab grab{combination, id, {}, xModifiers(combination.modifiers), {}};
    if (grab.modifiers == 0)
        return std::nullopt;
    const KeyboardMap map = keyboardMap();
    ignoredModifiers_ = XCB_MOD_MASK_LOCK | map.numLock;
    const bool granted = grabKeys({&grab}, map).front();
    readEventsSoon();
    if (grab.keycodes.empty())
        return std::nullopt;
    if (!granted) {
        ungrab(grab);
        return std::nullopt;
    }
    grabs_[++lastRef_] = std::move(grab);
    return lastRef_;
}

// Puts each of `grabs` on the keys that give its symbol in `map`; gives, for each, whether every grab was granted.
std::vector<bool> XcbGlobalHotKeys::grabKeys(const std::vector<Grab*>& grabs, const KeyboardMap& map)
{
    // Send every grab, then collect the answers: a combination another client holds comes back as BadAccess.
    std::vector<std::vector<xcb_void_cookie_t>> cookies(grabs.size());
    for (size_t g = 0; g < grabs.size(); ++g) {
        Grab& grab = *grabs[g];
        grab.keycodes = map.keycodesFor(grab.combination.keysym);
        grab.lockVariants = {0, XCB_MOD_MASK_LOCK};
        if (map.numLock != 0 && !(grab.modifiers & map.numLock)) {
            grab.lockVariants.push_back(map.numLock);
            grab.lockVariants.push_back(XCB_MOD_MASK_LOCK | map.numLock);
        }
        for (const quint8 keycode : grab.keycodes) {
            for (const quint16 variant : grab.lockVariants) {
                cookies[g].push_back(xcb_grab_key_checked(connection_, 1, root_, grab.modifiers | variant, keycode,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
            }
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
    for (const quint8 keycode : grab.keycodes) {
        for (const quint16 variant : grab.lockVariants)
            cookies.push_back(xcb_ungrab_key_checked(connection_, keycode, root_, grab.modifiers | variant));
    }
    for (const xcb_void_cookie_t cookie : cookies)
        std::free(xcb_request_check(connection_, cookie));
    readEventsSoon();
}

void XcbGlobalHotKeys::followKeyboardMap()
{
    // Releases only this connection's grabs, old key codes and lock variants alike.
    xcb_ungrab_key(connection_, XCB_GRAB_ANY, root_, XCB_MOD_MASK_ANY);
    const KeyboardMap map = keyboardMap();
    ignoredModifiers_ = XCB_MOD_MASK_LOCK | map.numLock;
    std::vector<Grab*> grabs;
    for (auto& [ref, grab] : grabs_)
        grabs.push_back(&grab);
    const std::vector<bool> granted = grabKeys(grabs, map);
    // A combination that another client holds on its new keys stays registered without keys until the map
    // changes again.
    for (size_t g = 0; g < grabs.size(); ++g) {
        if (!granted[g]) {
            ungrab(*grabs[g]);
            grabs[g]->keycodes.clear();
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
                if (grab.modifiers == state &&
                    std::find(grab.keycodes.begin(), grab.keycodes.end(), key->detail) != grab.keycodes.end()) {
                    pressed.push_back(grab.id);
                    break;
                }
            }
        } else if (type == XCB_MAPPING_NOTIFY) {
            const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
            mapChanged = mapChanged || mapping->request != XCB_MAPPING_POINTER;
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
