#pragma once

#include "platform/desktop/LoginItem.h"

#include <optional>

namespace dp {

// A login item for tests. `refusal` makes every change fail with that description; `approvalPending` keeps a
// registered item from counting as registered.
class FakeLoginItem final : public LoginItem {
public:
    bool registered = false;
    bool approvalPending = false;
    bool loginLaunch = false;
    std::optional<QString> refusal;
    int changeCount = 0;

    bool isRegistered() const override { return registered && !approvalPending; }
    std::optional<QString> registerItem() override { return change(true); }
    std::optional<QString> unregisterItem() override { return change(false); }
    bool launchedAsLoginItem() const override { return loginLaunch; }

private:
    std::optional<QString> change(bool on)
    {
        ++changeCount;
        if (refusal)
            return refusal;
        registered = on;
        return std::nullopt;
    }
};

} // namespace dp
