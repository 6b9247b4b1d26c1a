/*
 * Makes and resolves bookmarks, trying the read-only kind first and falling back to the plain
 * kind, so either kind of stored bookmark resolves.
 */
#include "platform/foundation/Bookmarks.h"

namespace dp {

std::optional<QByteArray> Bookmarks::createReadOnlyOrPlain(const QString& path)
{
    if (std::optional<QByteArray> bytes = create(path, true))
        return bytes;
    return create(path, false);
}

std::optional<BookmarkForReading> Bookmarks::resolveForReading(const QByteArray& bytes)
{
    std::optional<ResolvedBookmark> resolved = resolve(bytes, true);
    if (!resolved)
        resolved = resolve(bytes, false);
    if (!resolved)
        return std::nullopt;
    BookmarkForReading result{resolved->path, isReadableFile(resolved->path), std::nullopt};
    // A stale bookmark is remade only when its file can be read; otherwise renewedBytes stays
    // empty.
    if (result.isReadable && resolved->isStale)
        result.renewedBytes = createReadOnlyOrPlain(resolved->path);
    return result;
}

} // namespace dp
