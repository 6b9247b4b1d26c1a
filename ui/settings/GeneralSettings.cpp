/*
 * Keeps the General tab's login toggle, its last error and the shortcuts switch in step with the
 * shell's switches, reached through a guarded pointer. It also lists the fixed global shortcuts
 * for the Shortcuts singleton. Each change goes to the shell and is then read back, so a refused
 * change leaves the toggle showing the real state.
 */
#include "ui/settings/GeneralSettings.h"

namespace dp {

GeneralSettings::GeneralSettings(QObject* parent) : QObject(parent) {}

void GeneralSettings::setShell(ShellActions* shell)
{
    if (shell == shell_)
        return;
    shell_ = shell;
    emit shellChanged();
    // A new shell, or none, resets the toggle from that shell. The shortcuts signal is sent
    // without comparing, because that value is read live.
    setLaunchAtLoginState(switches() && switches()->launchAtLogin());
    emit globalHotkeysEnabledChanged();
}

bool GeneralSettings::globalHotkeysEnabled() const
{
    return switches() ? switches()->globalHotkeysEnabled() : true;
}

void GeneralSettings::changeLaunchAtLogin(bool on)
{
    ShellSwitches* item = switches();
    if (!item)
        return;
    if (on == item->launchAtLogin()) {
        setLaunchAtLoginState(on);
        return;
    }
    // A change that returns no message clears any earlier error, so a success after a failure
    // empties loginError.
    const QString error = item->setLaunchAtLogin(on).value_or(QString());
    if (error != loginError_) {
        loginError_ = error;
        emit loginErrorChanged();
    }
    setLaunchAtLoginState(item->launchAtLogin());
}

void GeneralSettings::setLaunchAtLoginState(bool on)
{
    if (on == launchAtLogin_)
        return;
    launchAtLogin_ = on;
    emit launchAtLoginChanged();
}

void GeneralSettings::changeGlobalHotkeysEnabled(bool on)
{
    ShellSwitches* item = switches();
    if (!item)
        return;
    const bool before = item->globalHotkeysEnabled();
    item->setGlobalHotkeysEnabled(on);
    // Only a real change is announced; a refused switch sends no signal.
    if (item->globalHotkeysEnabled() != before)
        emit globalHotkeysEnabledChanged();
}

QList<ShortcutRow> shortcutRows()
{
    const QString modifiers = QStringLiteral("Ctrl+Alt+Super+");
    return {
        {QStringLiteral("Play / Pause"), modifiers + QStringLiteral("P")},
        {QStringLiteral("Turn Off"), modifiers + QStringLiteral(".")},
        {QStringLiteral("Next in Playlist"), modifiers + QStringLiteral("\u2192")},
        {QStringLiteral("Previous in Playlist"), modifiers + QStringLiteral("\u2190")},
        {QStringLiteral("Mute / Unmute"), modifiers + QStringLiteral("M")},
    };
}

QStringList Shortcuts::titles()
{
    QStringList titles;
    for (const ShortcutRow& row : shortcutRows())
        titles << row.title;
    return titles;
}

QStringList Shortcuts::keys()
{
    QStringList keys;
    for (const ShortcutRow& row : shortcutRows())
        keys << row.keys;
    return keys;
}

} // namespace dp
