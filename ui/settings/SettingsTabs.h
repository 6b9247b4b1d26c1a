#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>

namespace dp {

// The Settings page's tabs, in the order of its tab bar; a tab's title is also its name.
enum class SettingsTab { general, playback, look, automation, about };

inline constexpr std::array<SettingsTab, 5> allSettingsTabs = {SettingsTab::general, SettingsTab::playback,
                                                              SettingsTab::look, SettingsTab::automation,
                                                              SettingsTab::about};

QString settingsTabTitle(SettingsTab tab);
// The symbol beside the title.
QString settingsTabSymbol(SettingsTab tab);
// The tab whose title is exactly `title` (case counts).
std::optional<SettingsTab> settingsTabFromTitle(const QString& title);

// The tabs for QML: SettingsTabs.titles (in order) and SettingsTabs.symbol(title).
class SettingsTabs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
public:
    using QObject::QObject;
    static QStringList titles();
    // Empty for a text that names no tab.
    Q_INVOKABLE QString symbol(const QString& title) const;
};

} // namespace dp
