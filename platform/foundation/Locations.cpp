#include "platform/foundation/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdlib>

namespace dp {

Locations::Locations(QString dataHome, QString configHome, QString bundle, QString temporaryParent)
    : dataHome_(std::move(dataHome)), configHome_(std::move(configHome)), bundle_(std::move(bundle)),
      temporaryParent_(std::move(temporaryParent))
{
}

namespace {

// The user's folder of a kind, as QStandardPaths gives it from the XDG variable. Qt takes a relative value as it is,
// where the XDG base directory rules say to ignore it: then the folder in the home folder is used.
QString userFolder(QStandardPaths::StandardLocation kind, const QString& inHome)
{
    const QString folder = QStandardPaths::writableLocation(kind);
    return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + inHome;
}

} // namespace

Locations Locations::fromEnvironment(const QString& executableDirectory)
{
    const QString bundle = QDir::cleanPath(executableDirectory + QStringLiteral("/../share/driftpane"));
    return Locations(userFolder(QStandardPaths::GenericDataLocation, QStringLiteral("/.local/share")),
                     userFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("/.config")), bundle,
                     QDir::tempPath());
}

std::optional<QString> Locations::applicationSupportDirectory() const
{
    if (dataHome_.isEmpty())
        return std::nullopt;
    return dataHome_;
}

std::optional<QString> Locations::programDataDirectory() const
{
    if (dataHome_.isEmpty())
        return std::nullopt;
    return dataHome_ + QStringLiteral("/Driftpane");
}

QString Locations::privateTemporaryDirectory() const
{
    if (temporary_.isEmpty()) {
        QByteArray pattern = QFile::encodeName(temporaryParent_ + QStringLiteral("/driftpane-XXXXXX"));
        if (char* made = ::mkdtemp(pattern.data())) // mkdtemp makes the folder with mode 0700
            temporary_ = QFile::decodeName(made);
    }
    return temporary_;
}

std::optional<QString> Locations::bundleResource(const QString& name, const QString& extension,
                                                 const QString& subdirectory) const
{
    QString fileName = name;
    if (!extension.isEmpty())
        fileName += QLatin1Char('.') + extension;
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return std::nullopt;
    QString folder = bundle_;
    if (!subdirectory.isEmpty())
        folder += QLatin1Char('/') + subdirectory;
    const QString path = folder + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

namespace {

// An absolute path that standardizing leaves as it is: no empty, "." or ".." component, no separator at the end.
bool isStandardizedAbsolutePath(QStringView path)
{
    if (!path.startsWith(u'/'))
        return false;
    if (path.size() == 1)
        return true;
    qsizetype start = 1;
    for (qsizetype i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != u'/')
            continue;
        const QStringView component = path.sliced(start, i - start);
        if (component.isEmpty() || component == u"." || component == u"..")
            return false;
        start = i + 1;
    }
    return true;
}

} // namespace

QString standardizedPath(const QString& path)
{
    // Most paths are standard already, and a library resolves thousands at start.
    if (isStandardizedAbsolutePath(path))
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isPathInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    QString base = QDir::cleanPath(folder);
    const QString candidate = QDir::cleanPath(path);
    if (candidate == base)
        return true;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return candidate.startsWith(base);
}

} // namespace dp
