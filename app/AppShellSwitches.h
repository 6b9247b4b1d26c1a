#pragma once

#include "app/AppServices.h"
#include "ui/controls/ShellActions.h"

namespace dp {

// The shell's switches that the Settings page changes, over the program's login item and hot keys (each made when
// first asked for).
class AppShellSwitches final : public ShellSwitches {
public:
    explicit AppShellSwitches(AppServices& services) : services_(services) {}

    bool launchAtLogin() const override;
    std::optional<QString> setLaunchAtLogin(bool on) override;
    bool globalHotkeysEnabled() const override;
    void setGlobalHotkeysEnabled(bool on) override;

private:
    AppServices& services_;
};

} // namespace dp
