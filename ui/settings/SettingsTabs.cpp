/*
 * Gives each Settings tab its title and symbol name, and finds a tab back from its title, so QML
 * can name tabs by their title text alone. titles() follows the order of allSettingsTabs. symbol()
 * goes from title to tab to symbol and gives an empty text for a title that names no tab.
 */
#include "ui/settings/SettingsTabs.h"

namespace dp {

QString settingsTabTitle(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("General");
    case SettingsTab::playback: return QStringLiteral("Playback");
    case SettingsTab::look: return QStringLiteral("Look");
    case SettingsTab::automation: return QStringLiteral("Automation");
    case SettingsTab::about: return QStringLiteral("About");
    }
    // This is reached only by a value outside the named enumerators, such as one cast from an int,
    // and it gives empty text.
    return {};
}

QString settingsTabSymbol(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general: return QStringLiteral("gearshape");
    case SettingsTab::playback: return QStringLiteral("play.circle");
    case SettingsTab::look: return QStringLiteral("paintbrush");
    case SettingsTab::automation: return QStringLiteral("clock.arrow.2.circlepath");
    case SettingsTab::about: return QStringLiteral("info.circle");
    }
    return {};
}

std::optional<SettingsTab> settingsTabFromTitle(const QString& title)
{
    // The search scans the five tabs against settingsTabTitle, so renaming a title also changes
    // the text that finds that tab.
    for (const SettingsTab tab : allSettingsTabs)
        if (settingsTabTitle(tab) == title)
            return tab;
    return std::nullopt;
}

QStringList SettingsTabs::titles()
{
    QStringList titles;
    for (const SettingsTab tab : allSettingsTabs)
        titles << settingsTabTitle(tab);
    return titles;
}

QString SettingsTabs::symbol(const QString& title) const
{
    const std::optional<SettingsTab> tab = settingsTabFromTitle(title);
    // An unknown title maps to empty text rather than to some tab's symbol.
    return tab ? settingsTabSymbol(*tab) : QString();
}

} // namespace dp
