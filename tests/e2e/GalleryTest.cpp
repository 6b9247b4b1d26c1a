// The Live Wallpapers page of the running program, used with the mouse on its screen: the hero's "Set as
// Wallpaper" makes the preset shown the wallpaper, and a preset whose file is gone from the bundle brings the
// Now Playing page with its message while the wallpaper before it plays on.
#include "tests/e2e/ShellFixture.h"
#include "tests/ui/gallery/GalleryGeometry.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <unistd.h>

namespace dp::test {
namespace {

// The featured presets' files, in the hero's order (each title's video in the bundle's LivePresets folder).
const QStringList featuredFiles = {
    QStringLiteral("Car 4k wallpaper.mp4"),
    QStringLiteral("Anime Red Eye👁️ 4K Wallpaper | Intense Gaze For PC #eye #animeeyes #redeye.mp4"),
    QStringLiteral("Nissan Skyline Pink Petals 4K Live Wallpaper.mp4"),
    QStringLiteral("Wallpaper F1 4K TEST EDIT AMD.mp4"),
};

// Points of the wallpaper left of the dashboard (which the screen centres) and above it.
const QPoint wallpaperPoints[] = {QPoint(100, 540), QPoint(200, 100), QPoint(1800, 900)};

// The hero's "Set as Wallpaper" capsule (white for every preset), in the page's coordinates.
const QPoint heroSetButton(60, 371);
// The row of the hero's page dots, 12 above its bottom, 5 high.
constexpr int dotRow = gallery::heroHeight - 12 - 3;

QString bundleDirectory()
{
    return qEnvironmentVariable("DRIFTPANE_BUNDLE_DIR");
}

// Hard-links (or copies) the files below `from` to the same places below `to`, but for `left` (a relative path).
bool linkTree(const QString& from, const QString& to, const QString& left = QString())
{
    const QDir source(from);
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = source.relativeFilePath(path);
        if (relative == left)
            continue;
        const QString target = to + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A hard link where the folders share a file system: the executable is big under the sanitizers.
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0 &&
            !QFile::copy(path, target))
            return false;
    }
    return true;
}

// The program's executable with its modules (lib/driftpane) and its bundle (share/driftpane, where it finds its
// presets) in a folder of their own, without one of the presets' videos.
class BundleCopy {
public:
    explicit BundleCopy(const QString& removedPreset)
    {
        if (!root_.isValid())
            return;
        const QDir built = QFileInfo(DriftpaneProcess::programPath()).dir();
        const QString bundle = root_.filePath(QStringLiteral("share/driftpane"));
        program_ = root_.filePath(QStringLiteral("bin/driftpane"));
        valid_ = linkTree(built.path(), root_.filePath(QStringLiteral("bin"))) &&
                 linkTree(built.filePath(QStringLiteral("../lib")), root_.filePath(QStringLiteral("lib"))) &&
                 linkTree(bundleDirectory(), bundle, QStringLiteral("LivePresets/") + removedPreset) &&
                 QFileInfo::exists(program_) && QFileInfo::exists(bundle + QStringLiteral("/LivePresets")) &&
                 !QFileInfo::exists(bundle + QStringLiteral("/LivePresets/") + removedPreset);
    }

    bool isValid() const { return valid_; }
    QString program() const { return program_; }

private:
    QTemporaryDir root_;
    QString program_;
    bool valid_ = false;
};

class GalleryTest : public ShellTest {
protected:
    QRect content;

    // Starts the program as the user does (`program` being the executable to run), playing `clip`, and waits for
    // its dashboard and for the clip's colour on the wallpaper.
    std::unique_ptr<DriftpaneProcess> startShowing(const ProgramHome& home, QColor colour,
                                                   const QString& executable = DriftpaneProcess::programPath())
    {
        auto program = std::make_unique<DriftpaneProcess>(home, where(), executable);
        EXPECT_TRUE(program->start({solidClip(colour)}, DriftpaneProcess::Launch::user));
        content = waitForDashboard(*program);
        EXPECT_FALSE(content.isEmpty()) << program->errorOutput().toStdString();
        EXPECT_TRUE(waitUntil([&] { return wallpaperShows(colour); }, startTimeoutMs))
            << program->errorOutput().toStdString();
        return program;
    }
    bool wallpaperShows(QColor colour) const
    {
        for (QPoint at : wallpaperPoints)
            if (!isCloseTo(bigProbe.pixelColor(at), colour, 28))
                return false;
        return true;
    }
    QPoint onPage(QPoint at) const { return content.topLeft() + QPoint(dashboard::sidebarWidth, 0) + at; }

    void openLiveWallpapers()
    {
        ASSERT_TRUE(click(bigDisplay.name(), content.topLeft() + dashboard::rowPoint(1)));
        ASSERT_TRUE(waitForSelectedRow(content, 1));
        ASSERT_TRUE(waitUntil([&] { return heroButtonShown() && shownDot() >= 0; }, changeTimeoutMs))
            << "the hero with its button";
    }
    bool heroButtonShown() const { return bigProbe.pixelColor(onPage(QPoint(42, 371))).lightness() > 240; }

    // Which of the hero's page dots is the wide, bright one; -1 while they move or when the row can't be read.
    int shownDot() const
    {
        const QImage row = bigProbe.grab(QRect(onPage(QPoint(0, dotRow)), QSize(gallery::pageWidth, 1)));
        std::vector<std::pair<int, bool>> dots; // width, bright
        int run = 0;
        bool bright = false;
        for (int x = 0; x <= row.width(); ++x) {
            const int value = x < row.width() ? row.pixelColor(x, 0).value() : 0;
            if (value > 50) {
                ++run;
                bright = bright || value > 200;
            } else if (run > 0) {
                dots.emplace_back(run, bright);
                run = 0;
                bright = false;
            }
        }
        if (dots.size() != std::size_t(featuredFiles.size()))
            return -1;
        int shown = -1;
        for (int i = 0; i < int(dots.size()); ++i) {
            const bool wide = dots[i].first >= 15 && dots[i].second;
            const bool narrow = dots[i].first <= 7 && !dots[i].second;
            if (wide == narrow)
                return -1;
            if (wide) {
                if (shown >= 0)
                    return -1;
                shown = i;
            }
        }
        return shown;
    }

    // Clicks the hero's "Set as Wallpaper" while the hero shows featured preset `wanted` (any when -1), the same
    // one just before and just after the click, as the hero moves on by itself every 8 s; gives the preset
    // clicked, or -1.
    int clickSetAsWallpaper(int wanted = -1)
    {
        int clicked = -1;
        waitUntil(
            [&] {
                const int before = shownDot();
                if (before < 0 || (wanted >= 0 && before != wanted) || !heroButtonShown())
                    return false;
                if (!click(bigDisplay.name(), onPage(heroSetButton)))
                    return false;
                if (shownDot() == before || (wanted >= 0 && !heroButtonShown()))
                    clicked = before;
                return clicked >= 0;
            },
            // Long enough for the hero to come round to any preset, on a busy machine.
            60000);
        return clicked;
    }

    bool showsBanner() const { return nowPlayingShowsBanner(content); }
};

TEST_F(GalleryTest, theHerosSetAsWallpaperMakesItsPresetTheWallpaper)
{
    const QColor magenta(220, 30, 200);
    ProgramHome home;
    auto program = startShowing(home, magenta);
    ASSERT_FALSE(HasFailure());

    openLiveWallpapers();
    ASSERT_FALSE(HasFailure());
    const int clicked = clickSetAsWallpaper();
    ASSERT_GE(clicked, 0) << "the hero never held still around a click";
    const QString file = featuredFiles[clicked];
    SCOPED_TRACE(file.toStdString());

    EXPECT_TRUE(waitUntil(
        [&] {
            return QJsonDocument::fromJson(home.dataValue(selectionKey)).object() ==
                   QJsonObject{{QStringLiteral("presetFilename"), file}};
        },
        changeTimeoutMs))
        << home.dataValue(selectionKey).toStdString();
    // The preset's picture replaces the clip's colour all round the dashboard, and it moves.
    EXPECT_TRUE(waitUntil(
        [&] {
            for (QPoint at : wallpaperPoints) {
                const QColor shown = bigProbe.pixelColor(at);
                if (isCloseTo(shown, magenta, 40) || shown == QColor(Qt::black))
                    return false;
            }
            return true;
        },
        startTimeoutMs))
        << program->errorOutput().toStdString();
    const QRect aboveDashboard(0, 0, 1920, content.top() - 40);
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage before = bigProbe.grab(aboveDashboard);
            letEventsRun(ScreenWatch::gapMs);
            return bigProbe.grab(aboveDashboard) != before;
        },
        changeTimeoutMs))
        << "the preset's video plays";
    EXPECT_TRUE(waitForSelectedRow(content, 1)) << "the gallery stays open";
    quit(*program);
}

TEST_F(GalleryTest, aPresetMissingFromTheBundleShowsItsMessageAndKeepsTheWallpaper)
{
    const BundleCopy bundle(featuredFiles[0]);
    ASSERT_TRUE(bundle.isValid()) << "could not copy the program and its bundle";
    const QColor teal(20, 170, 160);
    ProgramHome home;
    auto program = startShowing(home, teal, bundle.program());
    ASSERT_FALSE(HasFailure());
    const QByteArray selection = home.dataValue(selectionKey);
    ASSERT_FALSE(selection.isEmpty());
    ASSERT_FALSE(showsBanner()) << "no message yet";

    openLiveWallpapers();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(clickSetAsWallpaper(0), 0) << "\"Racing at Dusk\" never held still in the hero";

    // "“Racing at Dusk” is missing from this copy of Driftpane. Reinstalling the app will bring it back." on
    // Now Playing.
    EXPECT_TRUE(waitForSelectedRow(content, 0)) << "Now Playing";
    EXPECT_TRUE(waitUntil([&] { return showsBanner(); }, changeTimeoutMs)) << "the message's strip";
    letEventsRun(1000);
    EXPECT_TRUE(wallpaperShows(teal)) << "the wallpaper before it plays on";
    EXPECT_EQ(home.dataValue(selectionKey), selection);
    EXPECT_TRUE(program->isRunning());
    quit(*program);
}

} // namespace
} // namespace dp::test
