#include "platform/foundation/Bookmarks.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace dp {
namespace {

constexpr quint32 kMagic = 0x4450424B; // "DPBK"
constexpr quint8 kVersion = 1;
constexpr quint8 kReadOnlyFlag = 0x1;

std::optional<struct stat> statNative(const QByteArray& native)
{
    struct stat info {};
    if (::stat(native.constData(), &info) != 0)
        return std::nullopt;
    return info;
}

std::optional<struct stat> statPath(const QString& path)
{
    return statNative(QFile::encodeName(path));
}

QString absoluteCleanPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

FileBookmarks::Record recordOf(const QString& absolutePath, const struct stat& info, bool readOnly)
{
    FileBookmarks::Record record;
    record.path = absolutePath;
    record.device = info.st_dev;
    record.inode = info.st_ino;
    record.size = info.st_size;
    record.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    record.readOnly = readOnly;
    return record;
}

// The user whose files need no access(2) call: the process's user when its real and effective ids are the same
// (so that stat(2) and access(2) look at a file as the same user), else none.
std::optional<uid_t> soleUser()
{
    static const std::optional<uid_t> user = ::getuid() == ::geteuid() && ::getgid() == ::getegid()
                                                 ? std::optional<uid_t>(::getuid())
                                                 : std::nullopt;
    return user;
}

bool canRead(const QByteArray& native, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return false;
    // The owner's read bit lets the owner read (no ACL entry applies to the owner), which spares a second system
    // call for the usual case of one's own files; anyone else asks access(2), which knows about groups, ACLs and
    // capabilities.
    if (info.st_uid == soleUser() && (info.st_mode & S_IRUSR) != 0)
        return true;
    return ::access(native.constData(), R_OK) == 0;
}

// Reads the numbers and byte strings a QDataStream writes; once a read runs past the end, every read gives nothing.
class BigEndianReader {
public:
    explicit BigEndianReader(QByteArrayView bytes) : bytes_(bytes) {}

    template <typename T>
    std::optional<T> read()
    {
        if (!take(qsizetype(sizeof(T))))
            return std::nullopt;
        return qFromBigEndian<T>(bytes_.data() + position_ - qsizetype(sizeof(T)));
    }

    // A byte string: its 32-bit length (all ones for a null one, which reads as empty), then its bytes.
    std::optional<QByteArrayView> readBytes()
    {
        const std::optional<quint32> length = read<quint32>();
        if (!length)
            return std::nullopt;
        if (*length == 0xFFFFFFFF)
            return QByteArrayView();
        if (!take(qsizetype(*length)))
            return std::nullopt;
        return bytes_.sliced(position_ - qsizetype(*length), qsizetype(*length));
    }

private:
    bool take(qsizetype count)
    {
        if (failed_ || count > bytes_.size() - position_) {
            failed_ = true;
            return false;
        }
        position_ += count;
        return true;
    }

    QByteArrayView bytes_;
    qsizetype position_ = 0;
    bool failed_ = false;
};

} // namespace

QByteArray FileBookmarks::encode(const Record& record)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << quint8(record.readOnly ? kReadOnlyFlag : 0) << record.path.toUtf8() << record.device
        << record.inode << record.size << record.modifiedNs;
    return bytes;
}

std::optional<FileBookmarks::Record> FileBookmarks::decode(const QByteArray& bytes)
{
    // Reads what encode writes, straight from the bytes (a stream object per bookmark costs more than the rest of
    // resolving one): big-endian numbers, the path as a 32-bit length and its bytes. Bytes after it are ignored.
    BigEndianReader in(bytes);
    const auto magic = in.read<quint32>();
    const auto version = in.read<quint8>();
    if (magic != kMagic || version != kVersion)
        return std::nullopt;
    const auto flags = in.read<quint8>();
    const std::optional<QByteArrayView> path = in.readBytes();
    Record record;
    const auto device = in.read<quint64>();
    const auto inode = in.read<quint64>();
    const auto size = in.read<qint64>();
    const auto modifiedNs = in.read<qint64>();
    if (!flags || !path || path->isEmpty() || !device || !inode || !size || !modifiedNs)
        return std::nullopt;
    record.path = QString::fromUtf8(*path);
    record.device = *device;
    record.inode = *inode;
    record.size = *size;
    record.modifiedNs = *modifiedNs;
    record.readOnly = (*flags & kReadOnlyFlag) != 0;
    if (!QDir::isAbsolutePath(record.path))
        return std::nullopt;
    return record;
}

std::optional<QByteArray> FileBookmarks::create(const QString& path, bool readOnlyScope)
{
    const QString absolute = absoluteCleanPath(path);
    const auto info = statPath(absolute);
    if (!info)
        return std::nullopt;
    return encode(recordOf(absolute, *info, readOnlyScope));
}

std::optional<ResolvedBookmark> FileBookmarks::resolve(const QByteArray& bytes, bool /*withScope*/)
{
    const auto record = decode(bytes);
    if (!record)
        return std::nullopt;
    const auto info = statPath(record->path);
    if (!info)
        return std::nullopt;
    const bool sameFile = info->st_dev == record->device && info->st_ino == record->inode;
    return ResolvedBookmark{record->path, !sameFile};
}

bool FileBookmarks::startAccessing(const QString& /*path*/)
{
    return true;
}

bool FileBookmarks::isReadableFile(const QString& path) const
{
    const QByteArray native = QFile::encodeName(path);
    const auto info = statNative(native);
    return info && canRead(native, *info);
}

std::optional<BookmarkForReading> FileBookmarks::resolveForReading(const QByteArray& bytes)
{
    // Resolving with and without the scope option is the same here, so one look at the file serves resolving,
    // the readability test and a renewal.
    const auto record = decode(bytes);
    if (!record)
        return std::nullopt;
    const QByteArray native = QFile::encodeName(record->path);
    const auto info = statNative(native);
    if (!info)
        return std::nullopt;
    BookmarkForReading result{record->path, canRead(native, *info), std::nullopt};
    const bool isStale = info->st_dev != record->device || info->st_ino != record->inode;
    if (result.isReadable && isStale) {
        // New bytes name the file by its clean absolute path; a stored path not written that way is looked at
        // again under that name.
        if (absoluteCleanPath(record->path) == record->path)
            result.renewedBytes = encode(recordOf(record->path, *info, true));
        else
            result.renewedBytes = createReadOnlyOrPlain(record->path);
    }
    return result;
}

} // namespace dp
