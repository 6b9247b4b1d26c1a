#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dp {

struct ResolvedBookmark {
    QString path;
    bool isStale = false;
};

// A bookmark resolved to open its file for reading: the file, whether it is a readable file, and fresh bytes when
// the old ones had gone stale (made only for a readable file, and absent when none could be made).
struct BookmarkForReading {
    QString path;
    bool isReadable = false;
    std::optional<QByteArray> renewedBytes;
};

// Persistent references to files the user chose, and access to them for this process.
class Bookmarks {
public:
    virtual ~Bookmarks() = default;

    // Reference bytes for a file; `readOnlyScope` asks for a read-only, access-scoped bookmark.
    virtual std::optional<QByteArray> create(const QString& path, bool readOnlyScope) = 0;
    // The file the bytes refer to, or nothing when they can't be resolved with these options.
    virtual std::optional<ResolvedBookmark> resolve(const QByteArray& bytes, bool withScope) = 0;
    // Starts this process's access to a file; true on success.
    virtual bool startAccessing(const QString& path) = 0;
    virtual bool isReadableFile(const QString& path) const = 0;

    // A read-only, access-scoped bookmark, else a plain one, else nothing.
    std::optional<QByteArray> createReadOnlyOrPlain(const QString& path);
    // Resolves the bytes with the scope option, else without; tests the file for reading; renews stale bytes of a
    // readable file with createReadOnlyOrPlain. Nothing when the bytes resolve neither way. An implementation that
    // may be used from several threads at once makes this safe to call on worker threads.
    virtual std::optional<BookmarkForReading> resolveForReading(const QByteArray& bytes);
};

// Bookmarks on a plain file system: versioned bytes holding the absolute path with the file's device, inode,
// size and modification time. A bookmark is stale when its path now names another inode. Access needs no
// grant here, so starting it always succeeds. Holds no state: every method may run on any thread.
class FileBookmarks final : public Bookmarks {
public:
    std::optional<QByteArray> create(const QString& path, bool readOnlyScope) override;
    std::optional<ResolvedBookmark> resolve(const QByteArray& bytes, bool withScope) override;
    bool startAccessing(const QString& path) override;
    bool isReadableFile(const QString& path) const override;
    // The same answer as the general way, from one look at the file (one system call for a file of one's own).
    std::optional<BookmarkForReading> resolveForReading(const QByteArray& bytes) override;

    struct Record {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool readOnly = false;
    };
    static QByteArray encode(const Record& record);
    static std::optional<Record> decode(const QByteArray& bytes);
};

} // namespace dp
