#pragma once

#include "platform/foundation/Bookmarks.h"

#include <QSet>
#include <QStringList>

namespace dp {

// Bookmarks for tests. The bytes are "fake:<scoped|plain>:<path>"; paths can be made to fail or go stale.
class FakeBookmarks final : public Bookmarks {
public:
    QSet<QString> failScopedCreate; // paths whose read-only scoped bookmark can't be made
    QSet<QString> failPlainCreate;  // paths whose plain bookmark can't be made
    QSet<QString> failScopedResolve;
    QSet<QString> failPlainResolve;
    QSet<QString> stale;            // paths whose bookmark resolves as stale
    QSet<QString> unreadable;       // paths that are not readable files
    QSet<QString> deniedAccess;     // paths whose access can't be started

    int createCount = 0;
    QStringList accessStarted; // every successful startAccessing, in order

    static QByteArray bytesFor(const QString& path, bool scoped);

    std::optional<QByteArray> create(const QString& path, bool readOnlyScope) override;
    std::optional<ResolvedBookmark> resolve(const QByteArray& bytes, bool withScope) override;
    bool startAccessing(const QString& path) override;
    bool isReadableFile(const QString& path) const override;
};

} // namespace dp
