/*
 * Test bookmarks whose bytes are the path behind a prefix. Every method first checks the public
 * sets, so a test can fail any step for a given path, and the counters record what was made and
 * started.
 */
#include "platform/foundation/FakeBookmarks.h"

namespace dp {

QByteArray FakeBookmarks::bytesFor(const QString& path, bool scoped)
{
    return (scoped ? QByteArrayLiteral("fake:scoped:") : QByteArrayLiteral("fake:plain:")) + path.toUtf8();
}

std::optional<QByteArray> FakeBookmarks::create(const QString& path, bool readOnlyScope)
{
    // Scoped and plain creation fail independently, so a test can force the plain fallback; a
    // failed creation is not counted.
    if ((readOnlyScope ? failScopedCreate : failPlainCreate).contains(path))
        return std::nullopt;
    ++createCount;
    return bytesFor(path, readOnlyScope);
}

std::optional<ResolvedBookmark> FakeBookmarks::resolve(const QByteArray& bytes, bool withScope)
{
    QString path;
    // 12 and 11 are the lengths of the two prefixes; any other bytes resolve to nothing with
    // either option.
    if (bytes.startsWith("fake:scoped:"))
        path = QString::fromUtf8(bytes.mid(12));
    else if (bytes.startsWith("fake:plain:"))
        path = QString::fromUtf8(bytes.mid(11));
    else
        return std::nullopt;
    if ((withScope ? failScopedResolve : failPlainResolve).contains(path))
        return std::nullopt;
    return ResolvedBookmark{path, stale.contains(path)};
}

bool FakeBookmarks::startAccessing(const QString& path)
{
    if (deniedAccess.contains(path))
        return false;
    accessStarted.append(path);
    return true;
}

bool FakeBookmarks::isReadableFile(const QString& path) const
{
    return !unreadable.contains(path);
}

} // namespace dp
