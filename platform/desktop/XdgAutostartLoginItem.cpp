/*
 * Keeps the login item as a file at configHome_/autostart/driftpane.desktop. registerItem builds
 * the text with entryText and replaces the file through QSaveFile; isRegistered reads the file's
 * [Desktop Entry] group for an Exec line and the keys that switch it off; unregisterItem deletes
 * the file. With an empty configHome_, isRegistered reads false, registerItem fails and
 * unregisterItem succeeds without doing anything.
 */
#include "platform/desktop/XdgAutostartLoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace dp {

namespace {

// One Exec argument, quoted as the Desktop Entry format asks, then escaped as a string value.
std::optional<QString> execArgument(const QString& argument)
{
    // Two layers: Exec quoting first, then the string-value escape over the whole result. For /a
    // b\c the loop gives "/a b\\c" and the replace below gives "/a b\\\\c", which a reader
    // unescapes back to "/a b\\c" and then unquotes to /a b\c.
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt; // string values can't hold control characters
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        // A lone % would start a field code, so it is doubled.
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // This runs after the loop so that it also doubles the backslashes the loop added; doing it
    // first would lose one layer.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

bool isFalse(const QString& value)
{
    // Only the exact lower-case word counts, so "False" or "0" does not switch the entry off.
    return value == QLatin1String("false");
}

bool isTrue(const QString& value)
{
    return value == QLatin1String("true");
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString configHome, QString executable, QStringList arguments)
    : configHome_(std::move(configHome)), executable_(std::move(executable)), arguments_(std::move(arguments))
{
}

QString XdgAutostartLoginItem::entryPath() const
{
    return configHome_ + QStringLiteral("/autostart/driftpane.desktop");
}

std::optional<QByteArray> XdgAutostartLoginItem::entryText(const QString& executable)
{
    // A relative path would depend on the folder the session starts from, so it is refused.
    if (!QDir::isAbsolutePath(executable))
        return std::nullopt;
    const std::optional<QString> program = execArgument(executable);
    if (!program)
        return std::nullopt;
    // loginArgument has nothing that needs quoting, so it follows the quoted program as it is.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Driftpane\n"
                                        "Exec=%1 %2\n"
                                        "Terminal=false\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(*program, loginArgument());
    return text.toUtf8();
}

bool XdgAutostartLoginItem::isRegistered() const
{
    if (configHome_.isEmpty())
        return false;
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inEntryGroup = false;
    bool sawEntryGroup = false;
    bool sawExec = false;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& rawLine : lines) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any later group header ends the entry group, so keys in other groups are ignored.
            inEntryGroup = line == QLatin1String("[Desktop Entry]");
            sawEntryGroup = sawEntryGroup || inEntryGroup;
            continue;
        }
        if (!inEntryGroup)
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Either disabling key gives false at once, wherever it stands relative to Exec.
        if (key == QLatin1String("Hidden") && isTrue(value))
            return false;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && isFalse(value))
            return false;
        if (key == QLatin1String("Exec") && !value.isEmpty())
            sawExec = true;
    }
    // A file with no [Desktop Entry] group or an empty Exec is not counted as registered.
    return sawEntryGroup && sawExec;
}

std::optional<QString> XdgAutostartLoginItem::registerItem()
{
    if (configHome_.isEmpty())
        return QStringLiteral("no configuration folder is known for this user");
    const std::optional<QByteArray> text = entryText(executable_);
    if (!text)
        return QStringLiteral("the program's path can't be written into an autostart entry");
    const QString folder = QFileInfo(entryPath()).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("the folder %1 couldn't be made").arg(folder);
    QSaveFile file(entryPath());
    // A short write counts as a failure too; without commit the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(*text) != text->size() || !file.commit())
        return QStringLiteral("%1: %2").arg(entryPath(), file.errorString());
    return std::nullopt;
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem()
{
    if (configHome_.isEmpty())
        return std::nullopt;
    const QFileInfo entry(entryPath());
    // A symlink whose target is gone does not exist for QFileInfo but is still removed.
    if (!entry.exists() && !entry.isSymLink())
        return std::nullopt;
    QFile file(entryPath());
    if (!file.remove())
        return QStringLiteral("%1: %2").arg(entryPath(), file.errorString());
    return std::nullopt;
}

bool XdgAutostartLoginItem::launchedAsLoginItem() const
{
    return arguments_.contains(loginArgument());
}

} // namespace dp
