/*
 * Tests LegacyCleanup. On a first run the tests expect it to remove obsolete defaults keys, two
 * cache folders, the poster folder and top-level PNG files under the data folder, then set a
 * boolean marker and log completion. LegacyAccount builds a fake foundation with two screens,
 * writes the legacy state, and offers checks on what remains. The cases cover a run with the
 * marker already set, a marker of the wrong type, an empty account, no data home, a desktop
 * picture inside the poster folder, symlinks and a removal that fails.
 */
#include "app/LegacyCleanup.h"
#include "platform/desktop/FakeDesktopPictures.h"
#include "platform/x11/FakeScreens.h"
#include "tests/support/FakeFoundation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dp;

namespace {

const QString completed = QStringLiteral("Driftpane v3: legacy cleanup completed");

// The keys of the current version, which the clean-up must never touch.
const char* const currentKeys[] = {"driftpane_library_v3", "driftpane_current_selection_v3",
                                   "driftpane_lockscreen_originals_v2", "wallpaperVolume", "isMuted",
                                   "smoothTransitions", "hasCompletedOnboarding", "globalHotkeysEnabled"};

// A user's account as an older version left it, with two screens.
struct LegacyAccount {
    LegacyAccount()
    {
        // Display IDs 1 and 2 are the keys showPicture uses.
        screens.list = {ScreenInfo{1, QRect(0, 0, 1920, 1080), 1.0, QStringLiteral("HDMI-1"), std::nullopt},
                        ScreenInfo{2, QRect(1920, 0, 1280, 1024), 1.0, QStringLiteral("DP-1"), std::nullopt}};
    }

    QString app() const { return QStringLiteral("data/Driftpane/"); }
    QString path(const QString& relative) const { return fake.root.path() + QLatin1Char('/') + relative; }
    bool exists(const QString& relative) const
    {
        const QFileInfo info(path(relative));
        // isSymLink counts a dangling link as present, which exists() alone would miss.
        return info.exists() || info.isSymLink();
    }

    // Leaves what older versions left behind.
    void writeLegacyState()
    {
        fake.writeFile(app() + "LockScreenPosters/poster-1.jpg");
        fake.writeFile(app() + "LockScreenPosters/nested/poster-2.jpg");
        // Mixed-case extensions and a dot-prefixed name, all top-level PNGs expected to go.
        for (const char* name : {"a.png", "B.PNG", "c.Png", ".hidden.png"})
            fake.writeFile(app() + name);
        // Near misses that must stay: a PNG in a subfolder, a file named png, a .png.bak and other
        // files.
        for (const char* name : {"Stills/still-1.png", "keep.txt", "png", "x.png.bak", "library.json"})
            fake.writeFile(app() + name);
        fake.writeFile(app() + "LockScreenCache/1.heic");
        fake.writeFile(app() + "DynamicDesktop/d.heic");
        for (const QString& key : LegacyCleanup::obsoleteDefaultsKeys())
            fake.defaults.setString(key, QStringLiteral("old"));
        // Set true so expectCurrentKeysKept can detect any key the cleanup touched.
        for (const char* key : currentKeys)
            fake.defaults.setBool(QString::fromLatin1(key), true);
    }

    void showPicture(quint32 displayID, const QString& file)
    {
        // Pictures are stored as file URL strings, the form the cleanup must compare against
        // folder paths.
        pictures.pictures[displayID] = FakeDesktopPictures::Picture{QUrl::fromLocalFile(file).toString(), {}};
    }

    // Each call makes a fresh LegacyCleanup over the same fake state.
    LegacyCleanup cleanup() { return LegacyCleanup(fake.defaults, fake.locations, fake.log, screens, pictures); }

    void expectCurrentKeysKept() const
    {
        for (const char* key : currentKeys)
            EXPECT_EQ(fake.defaults.boolValue(QString::fromLatin1(key)), true) << key;
    }

    void expectObsoleteStateGoneExceptPosters() const
    {
        for (const QString& key : LegacyCleanup::obsoleteDefaultsKeys())
            EXPECT_FALSE(fake.defaults.contains(key)) << key.toStdString();
        // Posters are not checked here because whether they survive depends on the case.
        EXPECT_FALSE(exists(app() + "LockScreenCache"));
        EXPECT_FALSE(exists(app() + "DynamicDesktop"));
        EXPECT_EQ(fake.defaults.boolValue(LegacyCleanup::markerKey()), true);
        expectCurrentKeysKept();
    }

    test::FakeFoundation fake;
    FakeScreens screens;
    FakeDesktopPictures pictures;
};

class LegacyCleanupTest : public ::testing::Test, public LegacyAccount {};

} // namespace

TEST_F(LegacyCleanupTest, FirstLaunchRemovesPostersTopLevelPngsCachesAndOldKeys)
{
    writeLegacyState();
    cleanup().runIfNeeded();

    expectObsoleteStateGoneExceptPosters();
    EXPECT_FALSE(exists(app() + "LockScreenPosters"));
    for (const char* gone : {"a.png", "B.PNG", "c.Png", ".hidden.png"})
        EXPECT_FALSE(exists(app() + gone)) << gone;
    for (const char* kept : {"Stills/still-1.png", "keep.txt", "png", "x.png.bak", "library.json"})
        EXPECT_TRUE(exists(app() + kept)) << kept;
    // Only the poster folder's removal is logged, followed by the completion line; PNGs, caches
    // and keys are removed without a log line.
    EXPECT_EQ(fake.log.lines(),
              (QStringList{QStringLiteral("Driftpane v3: removed ") + path(app() + "LockScreenPosters"), completed}));
}

TEST_F(LegacyCleanupTest, SecondLaunchTouchesNothingAndLogsNothing)
{
    writeLegacyState();
    fake.defaults.setBool(LegacyCleanup::markerKey(), true);
    // With the marker already true, the write count must not change at all, not even by rewriting
    // the marker.
    const int writesBefore = fake.defaults.writeCount();

    cleanup().runIfNeeded();

    EXPECT_EQ(fake.defaults.writeCount(), writesBefore);
    EXPECT_TRUE(exists(app() + "LockScreenPosters/poster-1.jpg"));
    EXPECT_TRUE(exists(app() + "a.png"));
    EXPECT_TRUE(exists(app() + "LockScreenCache/1.heic"));
    EXPECT_TRUE(fake.log.lines().isEmpty());
}

TEST_F(LegacyCleanupTest, AMarkerOfAnotherTypeDoesNotCountAsDone)
{
    // A string "true" is not accepted as done; the run proceeds and replaces it with a boolean
    // true.
    fake.defaults.setString(LegacyCleanup::markerKey(), QStringLiteral("true"));
    cleanup().runIfNeeded();
    EXPECT_EQ(fake.defaults.boolValue(LegacyCleanup::markerKey()), true);
    EXPECT_EQ(fake.log.lines(), QStringList{completed});
}

TEST_F(LegacyCleanupTest, FirstLaunchWithNothingOldOnlyLogsCompletion)
{
    cleanup().runIfNeeded();
    EXPECT_EQ(fake.log.lines(), QStringList{completed});
    EXPECT_EQ(fake.defaults.boolValue(LegacyCleanup::markerKey()), true);
}

TEST_F(LegacyCleanupTest, WithoutApplicationSupportOnlyTheKeysGo)
{
    writeLegacyState();
    // An empty data home leaves every file in place while the obsolete keys are still removed.
    Locations noDataHome(QString(), fake.configHome(), fake.bundle(), fake.tmp());
    LegacyCleanup(fake.defaults, noDataHome, fake.log, screens, pictures).runIfNeeded();

    for (const QString& key : LegacyCleanup::obsoleteDefaultsKeys())
        EXPECT_FALSE(fake.defaults.contains(key));
    EXPECT_TRUE(exists(app() + "LockScreenPosters/poster-1.jpg"));
    EXPECT_TRUE(exists(app() + "a.png"));
    EXPECT_TRUE(exists(app() + "LockScreenCache/1.heic"));
    EXPECT_EQ(fake.log.lines(), QStringList{completed});
}

TEST(LegacyCleanup, ADesktopPictureInThePostersFolderKeepsPostersAndPngs)
{
    struct Case {
        const char* picture; // relative to the test root; empty: no picture on the second screen
        bool postersKept;
    };
    // A picture inside the poster folder or its subfolders (even with a space in the name)
    // protects posters and PNGs. A sibling folder whose name merely begins the same way does not.
    const Case cases[] = {
        {"data/Driftpane/LockScreenPosters/poster-1.jpg", true},
        {"data/Driftpane/LockScreenPosters/nested/poster 2.jpg", true},
        {"data/Driftpane/LockScreenPostersOld/poster-1.jpg", false},
        {"data/Driftpane/poster-1.jpg", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        LegacyAccount run;
        run.writeLegacyState();
        // Screen 1 always shows a picture outside the data folder, so only screen 2 decides the
        // case.
        run.showPicture(1, run.path(QStringLiteral("pictures/mine.jpg")));
        if (*c.picture)
            run.showPicture(2, run.path(QString::fromUtf8(c.picture)));

        run.cleanup().runIfNeeded();

        run.expectObsoleteStateGoneExceptPosters();
        EXPECT_EQ(run.exists(run.app() + "LockScreenPosters/poster-1.jpg"), c.postersKept);
        EXPECT_EQ(run.exists(run.app() + "a.png"), c.postersKept);
        EXPECT_EQ(run.exists(run.app() + "B.PNG"), c.postersKept);
        // One line (completion) when the posters are kept, two (removal, completion) when they are
        // removed.
        EXPECT_EQ(run.fake.log.lines().size(), c.postersKept ? 1 : 2);
        EXPECT_EQ(run.fake.log.lines().last(), completed);
    }
}

TEST_F(LegacyCleanupTest, LinksAreRemovedWithoutTouchingWhatTheyPointTo)
{
    const QString outside = fake.writeFile(QStringLiteral("elsewhere/precious.png"));
    QDir().mkpath(path(app()));
    // The poster folder is a link to a folder elsewhere, and link.png is a link to a file outside.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("elsewhere")), path(app() + "LockScreenPosters")));
    ASSERT_TRUE(QFile::link(outside, path(app() + "link.png")));

    cleanup().runIfNeeded();

    EXPECT_FALSE(exists(app() + "LockScreenPosters"));
    EXPECT_FALSE(exists(app() + "link.png"));
    // The links are deleted, not followed, so the target survives.
    EXPECT_TRUE(QFile::exists(outside));
}

TEST_F(LegacyCleanupTest, AFailedRemovalOfThePostersIsNotReportedAsRemoved)
{
    const QString posters = fake.writeFile(app() + "LockScreenPosters/poster-1.jpg");
    const QString folder = QFileInfo(posters).absolutePath();
    // A folder whose entries can't be removed: read-only for an ordinary user, immutable for root.
    bool locked = false;
    // An ordinary user loses write permission on the folder; root ignores that, so the immutable
    // attribute is used instead.
    if (::geteuid() != 0)
        locked = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    else
        locked = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
    if (!locked)
        GTEST_SKIP() << "no way to make a folder undeletable here";

    cleanup().runIfNeeded();

    // Restored so the fixture can delete the test tree afterwards.
    if (::geteuid() != 0)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    else
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    EXPECT_TRUE(QFile::exists(posters));
    // The failed removal adds no "removed" line; only completion is logged.
    EXPECT_EQ(fake.log.lines(), QStringList{completed});
}
