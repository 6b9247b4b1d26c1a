#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

namespace dp::test {

// A home of its own for runs of the program: configuration, data, cache and runtime folders inside one temporary
// directory, and the user defaults file the program keeps there. Removed when this goes.
class ProgramHome {
public:
    // Starts with defaults that keep every window of the program closed at launch (the first-run introduction
    // counts as done), plus `settings`.
    explicit ProgramHome(const QJsonObject& settings = QJsonObject());
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;

    bool isValid() const { return root_.isValid(); }
    QString home() const { return folder(QStringLiteral("home")); }
    QString configHome() const { return folder(QStringLiteral("config")); }
    QString dataHome() const { return folder(QStringLiteral("data")); }
    QString cacheHome() const { return folder(QStringLiteral("cache")); }
    QString runtimeDirectory() const { return folder(QStringLiteral("runtime")); }
    // A path inside the home where nothing listens (for a bus or a sound server that must not be found).
    QString nowhere() const { return folder(QStringLiteral("nowhere")); }
    QString defaultsPath() const;

    // The stored defaults; empty when the file is missing or does not hold a JSON object.
    QJsonObject readDefaults() const;
    // Replaces the stored defaults.
    bool writeDefaults(const QJsonObject& values) const;
    // The bytes of a data value ({"data": "<base64>"}); empty when the key is absent or holds something else.
    QByteArray dataValue(const QString& key) const;

    // Writes a file inside the home (making its folders) and gives its path.
    QString writeFile(const QString& relativePath, const QByteArray& contents) const;

private:
    QString folder(const QString& name) const { return root_.filePath(name); }

    QTemporaryDir root_;
};

} // namespace dp::test
