#pragma once

#include "app/AppDelegate.h"
#include "library/VideoThumbnails.h"
#include "navigation/SidebarSection.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "tests/app/AppServicesFixture.h"
#include "tests/support/VideoClips.h"
#include "tests/ui/pages/PagesGeometry.h"
#include "tests/ui/support/QuickScene.h"
#include "ui/controls/PresetCatalogue.h"
#include "ui/gallery/GalleryServices.h"

#include <QColor>
#include <QObject>
#include <memory>

namespace dp::test {

// The dashboard over the program's own controller, library and application delegate, with fake platform parts
// (FakeAppServices) and the real thumbnail maker on generated clips, in a 1080 × 700 window on the test display.
// The pages sit right of the 230-point sidebar.
class PagesFixture {
public:
    static constexpr int sidebarWidth = dashboard::sidebarWidth;

    PagesFixture();
    ~PagesFixture();

    // Shows the dashboard on a section.
    bool show(SidebarSection section);
    // A copy of a generated clip of one colour under `name` (e.g. "Beach.mp4") in the user's videos folder.
    QString clip(const QString& name, QColor colour, QSize size = QSize(320, 180));
    // A generated clip in the program's bundle under the first featured preset's file name.
    QString presetVideo(QColor colour = QColor(120, 60, 160));
    // A file that is no video.
    QString textFile(const QString& name);
    // Adds files to the library as the user's own, each a second after the one before.
    void addToLibrary(const QStringList& paths);
    // Makes the library lose a file, as when it is moved away between two runs: the entry stays, without its file.
    void loseFile(const QString& path);
    // Plays a file as the wallpaper, lets it load and its first frame show.
    void play(const QString& path);
    // Lets a load the page started (a click on a card) finish and its first frame show.
    void finishLoading();
    // Runs the controller's pending work (its scheduler is a manual one).
    void settle();

    WallpaperController& controller() { return services.controller(); }
    VideoLibraryManager& library() { return services.library(); }
    ShellActions& shell() { return *shell_; }
    // The point of the window `(x, y)` of the page area (right of the sidebar).
    static QPoint page(int x, int y) { return QPoint(sidebarWidth + x, y); }
    // The page background's colour at window row `y` (its gradient runs the window's height).
    QColor background(int y) const;
    // Keeps a picture of the window under $DRIFTPANE_SCREENSHOTS/<name>.png, when that is set.
    void keep(const QString& name);

    int windowHeight() const { return const_cast<QuickScene&>(scene).view().height(); }

    FakeAppServices services;
    AppDelegate delegate{services};
    QObject context;
    QtScheduler scheduler{&context};
    ThreadPoolExecutor workers;
    media::FfmpegMediaEngine media{scheduler, workers};
    VideoThumbnails thumbnails{media, scheduler, workers};
    std::unique_ptr<PresetCatalogue> presets;
    std::unique_ptr<GalleryServices> gallery;
    QuickScene scene{QSize(1080, 700)};

private:
    ShellActions* shell_ = nullptr;
    int added_ = 0;
};

} // namespace dp::test
