/*
 * Builds the fake services over folders made inside one temporary directory at construction, and
 * writes test files under the same root.
 */
#include "tests/support/FakeFoundation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace dp::test {

namespace {
QString makeFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}
} // namespace

FakeFoundation::FakeFoundation()
    : locations(makeFolder(root.path() + QStringLiteral("/data")), makeFolder(root.path() + QStringLiteral("/config")),
                makeFolder(root.path() + QStringLiteral("/bundle")), makeFolder(root.path() + QStringLiteral("/tmp")))
{
}

Foundation FakeFoundation::foundation()
{
    return Foundation{scheduler, defaults, bookmarks, contentTypes, locations, log, random, background};
}

QString FakeFoundation::writeFile(const QString& relativePath, const QByteArray& contents) const
{
    // Parent folders are made first; when the file cannot be opened nothing is written, but the
    // path is still returned.
    const QString path = root.path() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(contents);
    return path;
}

} // namespace dp::test
