#pragma once

#include "platform/desktop/LoginItem.h"
#include "platform/foundation/SystemLog.h"

#include <QString>
#include <optional>

namespace dp {

// Opens the program at login or stops doing so. Keeps no copy of the state: every read asks the login item.
// Main thread only.
class LaunchAtLoginManager {
public:
    LaunchAtLoginManager(LoginItem& loginItem, SystemLog& log);

    // The message shown to the user when the login item can't be changed to `on`, with the reason.
    static QString refusalMessage(bool on, const QString& reason);

    bool isEnabled() const;
    // Registers or unregisters the login item. Nothing on success; on failure the reason goes to the system log
    // and the user's message comes back.
    std::optional<QString> setEnabled(bool on);

private:
    LoginItem& loginItem_;
    SystemLog& log_;
};

} // namespace dp
