#include "platform/foundation/Bookmarks.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <sys/stat.h>
#include <unistd.h>

namespace dp {
namespace {

constexpr quint32 kMagic = 0x4450424B; // "DPBK"
constexpr quint8 kVersion = 1;
constexpr quint8 kReadOnlyFlag = 0x1;

std::optional<struct stat> statPath(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return info;
}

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
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint8 version = 0;
    quint8 flags = 0;
    QByteArray path;
    Record record;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion)
        return std::nullopt;
    in >> flags >> path >> record.device >> record.inode >> record.size >> record.modifiedNs;
    if (in.status() != QDataStream::Ok || path.isEmpty())
        return std::nullopt;
    record.path = QString::fromUtf8(path);
    record.readOnly = (flags & kReadOnlyFlag) != 0;
    if (!QDir::isAbsolutePath(record.path))
        return std::nullopt;
    return record;
}

std::optional<QByteArray> FileBookmarks::create(const QString& path, bool readOnlyScope)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const auto info = statPath(absolute);
    if (!info)
        return std::nullopt;
    Record record;
    record.path = absolute;
    record.device = info->st_dev;
    record.inode = info->st_ino;
    record.size = info->st_size;
    record.modifiedNs = qint64(info->st_mtim.tv_sec) * 1'000'000'000 + info->st_mtim.tv_nsec;
    record.readOnly = readOnlyScope;
    return encode(record);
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
    struct stat info {};
    return ::stat(native.constData(), &info) == 0 && !S_ISDIR(info.st_mode) && ::access(native.constData(), R_OK) == 0;
}

} // namespace dp
