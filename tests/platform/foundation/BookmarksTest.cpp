/*
 * Tests FileBookmarks, which records a file's path with identity data such as device, inode, size
 * and modification time and resolves those bytes back to a path, marking the result stale when the
 * path now names another file. The tests cover creating through an unclean path, staleness after
 * replacement, refusing missing files and foreign bytes, the readable-file check, and encoding and
 * decoding records, including truncated bytes and invalid paths. One test checks that
 * FileBookmarks' own resolveForReading agrees with the general Bookmarks one across many file
 * states.
 */
#include "platform/foundation/Bookmarks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dp;

namespace {
void write(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}
} // namespace

TEST(FileBookmarks, ResolvesToTheSameFileAndIsStaleOnceThePathNamesAnotherFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/clip.mov";
    write(path, "one");
    FileBookmarks bookmarks;
    // The path goes through ./ and a sub/.. that does not exist, yet resolves to the plain path,
    // so it is cleaned as text.
    const auto bytes = bookmarks.create(dir.path() + "/./sub/../clip.mov", true);
    ASSERT_TRUE(bytes);

    auto resolved = bookmarks.resolve(*bytes, true);
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->path, path);
    EXPECT_FALSE(resolved->isStale);
    EXPECT_TRUE(FileBookmarks::decode(*bytes)->readOnly);

    // Replaced by another file under the same name: another inode.
    const QString other = dir.path() + "/other.mov";
    write(other, "two");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    // The name now points at another inode: it still resolves, but as stale.
    resolved = bookmarks.resolve(*bytes, false);
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(resolved->isStale);

    ASSERT_TRUE(QFile::remove(path));
    // With nothing at the path, resolving fails rather than giving a stale result.
    EXPECT_FALSE(bookmarks.resolve(*bytes, true));
}

TEST(FileBookmarks, RejectsMissingFilesAndForeignBytes)
{
    FileBookmarks bookmarks;
    EXPECT_FALSE(bookmarks.create("/no/such/file.mp4", true));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("garbage"), QByteArray(64, '\xff')})
        EXPECT_FALSE(bookmarks.resolve(bytes, true));
    // startAccessing succeeds for any path, existing or not.
    EXPECT_TRUE(bookmarks.startAccessing("/anything"));
}

TEST(FileBookmarks, ReadableMeansAReadableRegularFile)
{
    QTemporaryDir dir;
    write(dir.path() + "/a.mp4", "x");
    FileBookmarks bookmarks;
    EXPECT_TRUE(bookmarks.isReadableFile(dir.path() + "/a.mp4"));
    EXPECT_FALSE(bookmarks.isReadableFile(dir.path()));
    EXPECT_FALSE(bookmarks.isReadableFile(dir.path() + "/missing.mp4"));
}

namespace {

void expectSameResolution(const std::optional<BookmarkForReading>& actual,
                          const std::optional<BookmarkForReading>& expected, const char* what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (!expected)
        return;
    EXPECT_EQ(actual->path, expected->path) << what;
    EXPECT_EQ(actual->isReadable, expected->isReadable) << what;
    // renewedBytes is compared too, so both ways must renew a stale bookmark with the same bytes.
    EXPECT_EQ(actual->renewedBytes, expected->renewedBytes) << what;
}

} // namespace

TEST(FileBookmarks, ResolvingForReadingInOneLookGivesWhatTheGeneralWayGives)
{
    QTemporaryDir dir;
    FileBookmarks bookmarks;
    const auto bookmarkOf = [&](const QString& name) {
        const QString path = dir.path() + "/" + name;
        write(path, "x");
        return *bookmarks.create(path, true);
    };
    const auto replace = [&](const QString& name) {
        const QString path = dir.path() + "/" + name;
        write(path + ".new", "y");
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::rename(path + ".new", path));
    };

    const QByteArray fresh = bookmarkOf("fresh.mp4");
    const QByteArray plain = *bookmarks.create(dir.path() + "/fresh.mp4", false);
    const QByteArray replaced = bookmarkOf("replaced.mp4");
    replace("replaced.mp4");
    const QByteArray missing = bookmarkOf("missing.mp4");
    ASSERT_TRUE(QFile::remove(dir.path() + "/missing.mp4"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.mp4"));
    const QByteArray folder = *bookmarks.create(dir.path() + "/folder.mp4", true);
    const QByteArray writeOnly = bookmarkOf("write-only.mp4");
    QFile::setPermissions(dir.path() + "/write-only.mp4", QFileDevice::WriteOwner);
    const QByteArray othersFile = bookmarkOf("others.mp4");
    // Owned by someone else where the test may give it away (as root); either way access(2) has the last word.
    if (::chown(QFile::encodeName(dir.path() + "/others.mp4").constData(), 4242, 4242) == 0)
        QFile::setPermissions(dir.path() + "/others.mp4", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray target = bookmarkOf("target.mp4");
    ASSERT_TRUE(QFile::link(dir.path() + "/target.mp4", dir.path() + "/link.mp4"));
    const QByteArray throughLink = *bookmarks.create(dir.path() + "/link.mp4", true);
    replace("target.mp4");
    // A stored path that is not written cleanly, gone stale: renewed under its clean name.
    FileBookmarks::Record uncleanRecord = *FileBookmarks::decode(bookmarkOf("unclean.mp4"));
    uncleanRecord.path = dir.path() + "/./unclean.mp4";
    replace("unclean.mp4");
    const QByteArray unclean = FileBookmarks::encode(uncleanRecord);

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"fresh", fresh},
        {"plain", plain},
        {"replaced", replaced},
        {"missing", missing},
        {"folder", folder},
        {"write-only", writeOnly},
        {"someone else's", othersFile},
        {"replaced link target", target},
        {"link to a replaced file", throughLink},
        {"unclean and stale", unclean},
        {"garbage", QByteArray("garbage")},
    };
    for (const auto& c : cases)
        expectSameResolution(bookmarks.resolveForReading(c.bytes), bookmarks.Bookmarks::resolveForReading(c.bytes),
                             c.what);

    // A replaced file comes back with renewed bytes that keep readOnly and carry the new inode, as
    // a fresh bookmark of it would.
    const auto renewed = bookmarks.resolveForReading(replaced);
    ASSERT_TRUE(renewed && renewed->renewedBytes);
    const auto record = FileBookmarks::decode(*renewed->renewedBytes);
    EXPECT_TRUE(record->readOnly);
    EXPECT_EQ(record->inode, FileBookmarks::decode(*bookmarks.create(dir.path() + "/replaced.mp4", true))->inode);
    // Renewal stores the clean path: the bytes equal a fresh bookmark made from the clean name.
    EXPECT_EQ(bookmarks.resolveForReading(unclean)->renewedBytes,
              bookmarks.create(dir.path() + "/unclean.mp4", true));
    // A bookmark that still matches its file needs no renewal.
    EXPECT_EQ(bookmarks.resolveForReading(fresh)->renewedBytes, std::nullopt);
    // A folder resolves, but not as readable.
    EXPECT_FALSE(bookmarks.resolveForReading(folder)->isReadable);
}

TEST(FileBookmarks, DecodingRefusesTruncatedBytesAndPathsThatAreNoAbsolutePaths)
{
    FileBookmarks::Record record;
    record.path = "/vidéos/clip — one.mp4";
    record.device = 0x0102030405060708;
    record.inode = 42;
    record.size = -1;
    // A large device number and time and a size of -1 check that wide and signed fields survive
    // encoding.
    record.modifiedNs = 1'700'000'000'123'456'789;
    record.readOnly = true;
    const QByteArray bytes = FileBookmarks::encode(record);

    // Bytes after a whole record are ignored.
    const auto decoded = FileBookmarks::decode(bytes + "trailing bytes are ignored");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->path, record.path);
    EXPECT_EQ(decoded->device, record.device);
    EXPECT_EQ(decoded->inode, record.inode);
    EXPECT_EQ(decoded->size, record.size);
    EXPECT_EQ(decoded->modifiedNs, record.modifiedNs);
    EXPECT_TRUE(decoded->readOnly);
    // Every prefix shorter than the whole record is refused.
    for (qsizetype length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(FileBookmarks::decode(bytes.left(length))) << length;

    // An empty path and a relative one are refused on decode, though encode writes them.
    for (const QString& path : {QString(), QString("relative/clip.mp4")}) {
        record.path = path;
        EXPECT_FALSE(FileBookmarks::decode(FileBookmarks::encode(record))) << path.toStdString();
    }
    QByteArray nullPath = bytes.left(6) + QByteArray(4, '\xff') + bytes.right(32);
    EXPECT_FALSE(FileBookmarks::decode(nullPath));
    QByteArray otherVersion = bytes;
    otherVersion[4] = 2;
    EXPECT_FALSE(FileBookmarks::decode(otherVersion));
}
