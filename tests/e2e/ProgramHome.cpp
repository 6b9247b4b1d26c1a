/*
 * Builds a throwaway home for the program and keeps its defaults.json: the constructor creates the
 * folders and writes the first settings, and readDefaults, dataValue and writeDefaults then work
 * on that one file.
 */
#include "tests/e2e/ProgramHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

namespace dp::test {

ProgramHome::ProgramHome(const QJsonObject& settings)
{
    // Without a valid root no folder or settings file is made, so readDefaults later gives an
    // empty object.
    if (!root_.isValid())
        return;
    for (const QString& path : {home(), configHome(), dataHome(), cacheHome(), runtimeDirectory()})
        QDir().mkpath(path);
    // The runtime folder must be private to its user, or Qt complains.
    QFile::setPermissions(runtimeDirectory(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QJsonObject values = settings;
    // Settings that don't name this key get it set to true.
    if (!values.contains(QStringLiteral("hasCompletedOnboarding")))
        values.insert(QStringLiteral("hasCompletedOnboarding"), true);
    writeDefaults(values);
}

QString ProgramHome::defaultsPath() const
{
    return configHome() + QStringLiteral("/Driftpane/defaults.json");
}

QJsonObject ProgramHome::readDefaults() const
{
    QFile file(defaultsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool ProgramHome::writeDefaults(const QJsonObject& values) const
{
    QDir().mkpath(QFileInfo(defaultsPath()).absolutePath());
    // QSaveFile replaces defaults.json only on commit, so the program never reads a half-written
    // file.
    QSaveFile file(defaultsPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(values).toJson(QJsonDocument::Compact));
    return file.commit();
}

QByteArray ProgramHome::dataValue(const QString& key) const
{
    const QJsonValue value = readDefaults().value(key);
    // The value must be an object with Base64 text under "data", e.g. {"data":"AQI="} gives bytes
    // 01 02; anything else gives empty.
    const QJsonValue data = value.toObject().value(QStringLiteral("data"));
    if (!data.isString())
        return {};
    return QByteArray::fromBase64(data.toString().toLatin1());
}

QString ProgramHome::writeFile(const QString& relativePath, const QByteArray& contents) const
{
    const QString path = root_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A file that can't be opened is left unwritten, yet its path is still returned.
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

} // namespace dp::test
