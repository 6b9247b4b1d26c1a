#pragma once

#include "platform/x11/GlobalHotKeys.h"

#include <map>
#include <optional>
#include <vector>

namespace dp {

// Hot keys for tests: combinations listed in `heldElsewhere` can't be registered; press() plays a press.
class FakeGlobalHotKeys final : public GlobalHotKeys {
public:
    struct Registration {
        HotKeyCombination combination;
        HotKeyID id;
    };

    std::vector<HotKeyCombination> heldElsewhere;
    std::map<HotKeyRef, Registration> registrations;
    int handlerChanges = 0;

    std::optional<HotKeyRef> registerHotKey(HotKeyCombination combination, HotKeyID id) override
    {
        for (const HotKeyCombination& held : heldElsewhere) {
            if (held == combination)
                return std::nullopt;
        }
        for (const auto& [ref, registration] : registrations) {
            if (registration.combination == combination)
                return std::nullopt;
        }
        registrations[++lastRef_] = Registration{combination, id};
        return lastRef_;
    }
    void unregisterHotKey(HotKeyRef ref) override { registrations.erase(ref); }
    void setPressedHandler(PressedHandler handler) override
    {
        handler_ = std::move(handler);
        ++handlerChanges;
    }

    // Presses a combination: its registration's ID goes to the handler. False when nothing holds it here.
    bool press(HotKeyCombination combination) const
    {
        for (const auto& [ref, registration] : registrations) {
            if (registration.combination == combination && handler_) {
                handler_(registration.id);
                return true;
            }
        }
        return false;
    }
    // Delivers an ID as if the desktop had sent it, registered or not.
    void deliver(HotKeyID id) const
    {
        if (handler_)
            handler_(id);
    }

private:
    PressedHandler handler_;
    HotKeyRef lastRef_ = 0;
};

} // namespace dp
