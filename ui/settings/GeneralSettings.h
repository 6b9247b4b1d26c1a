#pragma once

#include "ui/controls/ShellActions.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace dp {

// The General tab's state beside the controller: the login toggle with the message of its last failed change, and
// the switch of the global keyboard shortcuts. The login state is read from the shell when the shell is given and
// after every change, so the toggle always ends up showing what is real. Without the shell's switches the login
// item reads off and the shortcuts on, and changes do nothing.
//
//     GeneralSettings { id: general; shell: page.shell }
//     Switch { checked: general.launchAtLogin; onToggled: general.changeLaunchAtLogin(checked) }
class GeneralSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(dp::ShellActions* shell READ shell WRITE setShell NOTIFY shellChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString loginError READ loginError NOTIFY loginErrorChanged)
    Q_PROPERTY(bool globalHotkeysEnabled READ globalHotkeysEnabled NOTIFY globalHotkeysEnabledChanged)
public:
    explicit GeneralSettings(QObject* parent = nullptr);

    ShellActions* shell() const { return shell_; }
    void setShell(ShellActions* shell);

    bool launchAtLogin() const { return launchAtLogin_; }
    // Empty when the last change went through (or none was made).
    QString loginError() const { return loginError_; }
    bool globalHotkeysEnabled() const;

    // The user turned the login toggle to `on`: nothing when the login item is so already; else the change, its
    // message (or none), and the toggle set to the state the login item is in now.
    Q_INVOKABLE void changeLaunchAtLogin(bool on);
    Q_INVOKABLE void changeGlobalHotkeysEnabled(bool on);

signals:
    void shellChanged();
    void launchAtLoginChanged();
    void loginErrorChanged();
    void globalHotkeysEnabledChanged();

private:
    ShellSwitches* switches() const { return shell_ ? shell_->switches() : nullptr; }
    void setLaunchAtLoginState(bool on);

    QPointer<ShellActions> shell_;
    bool launchAtLogin_ = false;
    QString loginError_;
};

// The global shortcuts as the General tab lists them, in the hot keys' order: the action's title and its keys in
// the desktop's notation ("Ctrl+Alt+Super+P").
struct ShortcutRow {
    QString title;
    QString keys;
};
QList<ShortcutRow> shortcutRows();

// The same for QML: Shortcuts.titles and Shortcuts.keys, row by row.
class Shortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList titles READ titles CONSTANT)
    Q_PROPERTY(QStringList keys READ keys CONSTANT)
public:
    using QObject::QObject;
    static QStringList titles();
    static QStringList keys();
};

} // namespace dp
