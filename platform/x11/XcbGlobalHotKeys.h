#pragma once

#include "platform/x11/GlobalHotKeys.h"
#include "platform/x11/KeyRepeatFilter.h"
#include "platform/x11/XkbKeyboard.h"

#include <QByteArray>
#include <QObject>
#include <optional>

class QSocketNotifier;

namespace dp {

// Global hot keys as passive key grabs on the root window of an X display, each combination also grabbed with
// CapsLock and NumLock on. A combination's key is the one at its place on the keyboard, found by XKB's name of that
// place, whatever the active layout puts there. The display's events are read when its connection has data;
// presses go to the handler on the main thread. A held key's repeats are not presses. When the keyboard, its key
// names or its modifiers change, the combinations whose key or lock modifiers moved are grabbed again.
class XcbGlobalHotKeys final : public QObject, public GlobalHotKeys {
    Q_OBJECT
public:
    // Connects to `displayName` (the environment's DISPLAY when empty). Without a display nothing registers.
    explicit XcbGlobalHotKeys(const QByteArray& displayName = QByteArray(), QObject* parent = nullptr);
    ~XcbGlobalHotKeys() override;

    bool isConnected() const { return connection_ != nullptr; }

    std::optional<HotKeyRef> registerHotKey(HotKeyCombination combination, HotKeyID id) override;
    void unregisterHotKey(HotKeyRef ref) override;
    void setPressedHandler(PressedHandler handler) override { handler_ = std::move(handler); }

private:
    struct KeyboardMap;
    struct Grab {
        HotKeyCombination combination;
        HotKeyID id;
        std::optional<quint8> keycode;
        quint16 modifiers = 0;
        std::vector<quint16> lockVariants;

        // Puts the grab on the key at its place in `map`, with the lock modifiers of `map`.
        void place(const KeyboardMap& map);
    };

    KeyboardMap keyboardMap() const;
    std::vector<bool> grabKeys(const std::vector<Grab*>& grabs);
    void ungrab(const Grab& grab);
    void followKeyboardMap();
    void readEvents();
    void readEventsSoon();

    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    std::optional<XkbKeyboard> xkb_;
    QSocketNotifier* notifier_ = nullptr;
    std::map<HotKeyRef, Grab> grabs_;
    HotKeyRef lastRef_ = 0;
    quint16 ignoredModifiers_ = 0;
    PressedHandler handler_;
    KeyRepeatFilter repeats_;
};

} // namespace dp
