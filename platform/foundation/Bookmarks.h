#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace dp {

struct ResolvedBookmark {
    QString path;
    bool isStale = false;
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
};

// Bookmarks on a plain file system: versioned bytes holding the absolute path with the file's device, inode,
// size and modification time. A bookmark is stale when its path now names another inode. Access needs no
// grant here, so starting it always succeeds.
class FileBookmarks final : public Bookmarks {
public:
    std::optional<QByteArray> create(const QString& path, bool readOnlyScope) override;
    std::optional<ResolvedBookmark> resolve(const QByteArray& bytes, bool withScope) override;
    bool startAccessing(const QString& path) override;
    bool isReadableFile(const QString& path) const override;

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
