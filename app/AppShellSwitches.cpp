/*
 * Passes each Settings switch to the service behind it: the login item's state and setter, whose
 * optional text comes back unchanged, and the hot-key switch, whose setter also registers the keys
 * again.
 */
#include "app/AppShellSwitches.h"

#include "app/HotKeyManager.h"
#include "app/LaunchAtLoginManager.h"

namespace dp {

bool AppShellSwitches::launchAtLogin() const
{
    return services_.launchAtLogin().isEnabled();
}

std::optional<QString> AppShellSwitches::setLaunchAtLogin(bool on)
{
    return services_.launchAtLogin().setEnabled(on);
}

bool AppShellSwitches::globalHotkeysEnabled() const
{
    return services_.hotKeys().globalHotkeysEnabled();
}

void AppShellSwitches::setGlobalHotkeysEnabled(bool on)
{
    services_.hotKeys().setGlobalHotkeysEnabled(on);
}

} // namespace dp
