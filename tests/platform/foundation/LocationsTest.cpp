/*
 * Tests Locations. The cases cover how fromEnvironment derives the data, config and bundle folders
 * from HOME and the XDG variables, how the private temporary folder is made, and how
 * bundleResource finds files, along with the path helpers isPathInside and standardizedPath.
 * ScopedVariable changes one environment variable for a single case and restores it on
 * destruction, so the cases don't leak settings into each other.
 */
#include "platform/foundation/Locations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace dp;

namespace {

// Sets or unsets an environment variable for the life of the object, then puts the old value back.
class ScopedVariable {
public:
    // The old value is recorded only if the variable is set, so an unset variable goes back to
    // unset rather than to empty.
    ScopedVariable(const char* name, std::optional<QByteArray> value) : name_(name)
    {
        if (qEnvironmentVariableIsSet(name))
            old_ = qgetenv(name);
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    // Restores the old value, or removes the variable if it had none before.
    ~ScopedVariable() { old_ ? qputenv(name_, *old_) : qunsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<QByteArray> old_;
};

} // namespace

// HOME points at a temporary folder, so the fallback expectations don't depend on the real user.
// Empty and relative XDG values fall back just as unset ones do.
TEST(Locations, UserFoldersComeFromTheXdgVariablesOrTheHomeFolder)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> dataHome;
        std::optional<QByteArray> configHome;
        const char* data; // "~" stands for HOME
        const char* config;
    };
    const Case cases[] = {
        {"set", "/srv/user/data", "/srv/user/config", "/srv/user/data", "/srv/user/config"},
        {"unset", std::nullopt, std::nullopt, "~/.local/share", "~/.config"},
        {"empty", "", "", "~/.local/share", "~/.config"},
        {"relative: ignored", "data", "config", "~/.local/share", "~/.config"},
    };
    QTemporaryDir home;
    const ScopedVariable homeVariable("HOME", QFile::encodeName(home.path()));
    auto expanded = [&](const char* path) {
        const QString text = QString::fromUtf8(path);
        return text.startsWith('~') ? home.path() + text.mid(1) : text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
        // The bundle folder is derived from the given bin folder's parent plus share/driftpane, as
        // the expectation shows.
        const Locations locations = Locations::fromEnvironment("/opt/driftpane/bin");
        EXPECT_EQ(locations.applicationSupportDirectory(), expanded(c.data));
        EXPECT_EQ(locations.programDataDirectory(), expanded(c.data) + "/Driftpane");
        EXPECT_EQ(locations.configDirectory(), expanded(c.config));
        EXPECT_EQ(locations.bundleDirectory(), QString("/opt/driftpane/share/driftpane"));
    }
}

TEST(Locations, PrivateTemporaryFolderIsMadeOnceAndOnlyForThisUser)
{
    QTemporaryDir dir;
    // The arguments are the data, config and bundle folders and the temporary root; the prefix
    // check below relies on dir being that root.
    Locations locations(dir.path() + "/data", dir.path() + "/config", dir.path() + "/bundle", dir.path());
    const QString tmp = locations.privateTemporaryDirectory();
    ASSERT_FALSE(tmp.isEmpty());
    // A second call gives the same path, so the folder is made once per Locations.
    EXPECT_EQ(locations.privateTemporaryDirectory(), tmp);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(tmp).constData(), &info), 0);
    // 0700 allows only the owner to read, write or enter.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(tmp.startsWith(dir.path() + "/driftpane-"));
}

TEST(Locations, BundleResourcesAreFilesInsideTheBundle)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("bundle/LivePresets");
    QFile(dir.path() + "/bundle/LivePresets/a b.mp4").open(QIODevice::WriteOnly);
    // Empty data and config paths leave applicationSupportDirectory empty, as the last check
    // shows.
    Locations locations("", "", dir.path() + "/bundle", dir.path());
    EXPECT_EQ(locations.bundleResource("a b", "mp4", "LivePresets"), dir.path() + "/bundle/LivePresets/a b.mp4");
    // Without a subfolder no subfolder is searched. A name that climbs out with .. is refused even
    // when it leads back inside.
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
    // Components are compared whole: /opt/app-x and /opt/apple are not inside /opt/app. A trailing
    // slash on the folder is ignored, a folder counts as inside itself, a path that leaves through
    // .. is refused, and an empty folder contains nothing.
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

TEST(Locations, StandardizingResolvesDotsAndSeparatorsWithoutTheFileSystem)
{
    // Relative paths are made absolute against the current folder, and every result is also
    // checked against QDir::cleanPath of the absolute path.
    const QString current = QDir::currentPath();
    // Notable cases: .. above the root is kept, as /../b and /.., rather than dropped. Backslashes
    // stay ordinary characters, and names that only begin or end with dots are left alone.
    const struct {
        QString path;
        QString standardized;
    } cases[] = {
        {"/", "/"},
        {"/a/b c/é 🎞.mp4", "/a/b c/é 🎞.mp4"},
        {"/a/.b/..c/d.", "/a/.b/..c/d."},
        {"/a/", "/a"},
        {"//a//b", "/a/b"},
        {"/a/./b", "/a/b"},
        {"/a/b/..", "/a"},
        {"/a/../../b", "/../b"},
        {"/.", "/"},
        {"/..", "/.."},
        {"/a\\..\\b", "/a\\..\\b"},
        {"relative/./x", current + "/relative/x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(standardizedPath(c.path), c.standardized) << c.path.toStdString();
        EXPECT_EQ(standardizedPath(c.path), QDir::cleanPath(QFileInfo(c.path).absoluteFilePath()))
            << c.path.toStdString();
    }
}
