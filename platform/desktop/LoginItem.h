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

} // namespace dp
