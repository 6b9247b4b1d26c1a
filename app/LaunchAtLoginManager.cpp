/*
 * Registers or removes the program's login item and reports failures: setEnabled asks the login
 * item to register or unregister, writes any returned reason to the system log and turns it into
 * the user's message through refusalMessage.
 */
#include "app/LaunchAtLoginManager.h"

namespace dp {

LaunchAtLoginManager::LaunchAtLoginManager(LoginItem& loginItem, SystemLog& log) : loginItem_(loginItem), log_(log) {}

QString LaunchAtLoginManager::refusalMessage(bool on, const QString& reason)
{
    const QString failure = on ? QStringLiteral("The autostart entry couldn't be written: ")
                               : QStringLiteral("The autostart entry couldn't be removed: ");
    // For example, on = true with reason "no space" gives "The autostart entry couldn't be
    // written: no space.".
    return failure + reason + QLatin1Char('.');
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
    return refusalMessage(on, *error);
}

} // namespace dp
