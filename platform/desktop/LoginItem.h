#pragma once

#include <QString>
#include <optional>

namespace dp {

// The program's entry among the things the desktop session opens at login.
class LoginItem {
public:
    virtual ~LoginItem() = default;

    // True only while the session will open the program at login; an entry the user switched off reads false.
    virtual bool isRegistered() const = 0;
    // Each gives the reason of a failure, to follow a colon in a sentence ("/path: Permission denied"), or
    // nothing on success.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;
    // Whether this process was opened by the login item.
    virtual bool launchedAsLoginItem() const = 0;
};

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
