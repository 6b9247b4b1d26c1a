#include "platform/foundation/Bookmarks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    resolved = bookmarks.resolve(*bytes, false);
    ASSERT_TRUE(resolved);
    EXPECT_TRUE(resolved->isStale);

    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(bookmarks.resolve(*bytes, true));
}

TEST(FileBookmarks, RejectsMissingFilesAndForeignBytes)
{
    FileBookmarks bookmarks;
    EXPECT_FALSE(bookmarks.create("/no/such/file.mp4", true));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("garbage"), QByteArray(64, '\xff')})
        EXPECT_FALSE(bookmarks.resolve(bytes, true));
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
