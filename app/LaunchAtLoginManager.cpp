#include "app/LaunchAtLoginManager.h"

namespace dp {

LaunchAtLoginManager::LaunchAtLoginManager(LoginItem& loginItem, SystemLog& log) : loginItem_(loginItem), log_(log) {}

QString LaunchAtLoginManager::refusalMessage()
{
    return QStringLiteral("macOS didn't allow that. You can change it in System Settings › General › Login Items.");
}

bool LaunchAtLoginManager::isEnabled() const
{
    return loginItem_.isRegistered();
}

std::optional<QString> LaunchAtLoginManager::setEnabled(bool on)
{
    const std::optional<QString> error = on ? loginItem_.registerItem() : loginItem_.unregisterItem();
    if (!error)
        return std::nullopt;
    log_.write(QStringLiteral("Driftpane: launch at login failed – ") + *error);
    return refusalMessage();
}

} // namespace dp
