#include "platform/foundation/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace dp;

TEST(Locations, PrivateTemporaryFolderIsMadeOnceAndOnlyForThisUser)
{
    QTemporaryDir dir;
    Locations locations(dir.path() + "/data", dir.path() + "/config", dir.path() + "/bundle", dir.path());
    const QString tmp = locations.privateTemporaryDirectory();
    ASSERT_FALSE(tmp.isEmpty());
    EXPECT_EQ(locations.privateTemporaryDirectory(), tmp);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(tmp.startsWith(dir.path() + "/driftpane-"));
}

TEST(Locations, BundleResourcesAreFilesInsideTheBundle)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("bundle/LivePresets");
    QFile(dir.path() + "/bundle/LivePresets/a b.mp4").open(QIODevice::WriteOnly);
    Locations locations("", "", dir.path() + "/bundle", dir.path());
    EXPECT_EQ(locations.bundleResource("a b", "mp4", "LivePresets"), dir.path() + "/bundle/LivePresets/a b.mp4");
    EXPECT_EQ(locations.bundleResource("a b", "mp4"), std::nullopt);
    EXPECT_EQ(locations.bundleResource("../bundle/LivePresets/a b", "mp4"), std::nullopt);
    EXPECT_EQ(locations.bundleResource("LivePresets", ""), std::nullopt) << "a folder is no resource";
    EXPECT_EQ(locations.applicationSupportDirectory(), std::nullopt);
}

TEST(Locations, PathInsideComparesWholeComponents)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        {"/opt/app/share/x.mp4", "/opt/app", true},
        {"/opt/app-x/share/x.mp4", "/opt/app", false},
        {"/opt/app", "/opt/app/", true},
        {"/opt/app/../etc/x.mp4", "/opt/app", false},
        {"/opt/apple", "/opt/app", false},
        {"/x.mp4", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPathInside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}
