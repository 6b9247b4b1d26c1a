#pragma once

#include "platform/desktop/LoginItem.h"

#include <QStringList>

namespace dp {

// The login item as an XDG autostart entry, $XDG_CONFIG_HOME/autostart/driftpane.desktop. Its Exec line runs the
// given executable with `loginArgument`, which is how a launch from the entry is recognised.
class XdgAutostartLoginItem final : public LoginItem {
public:
    // `configHome`: the user's configuration folder; `executable`: the absolute path of the running program;
    // `arguments`: this process's command line after the program name.
    XdgAutostartLoginItem(QString configHome, QString executable, QStringList arguments);

    static QString loginArgument() { return QStringLiteral("--login"); }

    QString entryPath() const;

    bool isRegistered() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    bool launchedAsLoginItem() const override;

    // The entry's text for `executable`, or nothing when the path can't be written into an Exec line.
    static std::optional<QByteArray> entryText(const QString& executable);

private:
    QString configHome_;
    QString executable_;
    QStringList arguments_;
};

} // namespace dp
