#pragma once

#include "library/VideoThumbnails.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/ManualPlaybackClock.h"
#include "tests/ui/support/DashboardFakes.h"
#include "tests/ui/support/QuickScene.h"
#include "ui/gallery/GalleryServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace dp::test {

// The Live Wallpapers page in a real window, as wide as the dashboard's page area and tall enough to show the
// grid's second row, over the engine objects of DashboardFakes (the wallpaper plays on fake media), with previews and posters of the bundle's preset videos on
// the real FFmpeg player. The preview clock, the posters' work and the gallery's timers (the fakes' manual
// scheduler) move only when the test says. A bundle of the test's own may leave presets out.
class GalleryScene {
public:
    static constexpr QSize pageSize{850, 800};

    // With the bundle's presets, less those named in `missing`.
    explicit GalleryScene(const QStringList& missing = {});

    // Shows the page; false (with the errors in scene.errors()) when it can't be made.
    bool load();

    // Lets `seconds` pass on the gallery's scheduler, and on the preview clock.
    void advance(double seconds);
    // Makes the posters of every preset whose video is there.
    void makePosters();

    DashboardFakes fakes;
    QObject context;
    QtScheduler mediaScheduler{&context};
    ManualExecutor mediaWork;
    ManualExecutor posterWork;
    std::shared_ptr<media::ManualPlaybackClock> clock = std::make_shared<media::ManualPlaybackClock>();
    media::FfmpegMediaEngine engine{mediaScheduler, mediaWork, clock,
                                    [] { return std::unique_ptr<media::AudioOutput>(); }};
    VideoThumbnails thumbnails{engine, mediaScheduler, posterWork};
    QTemporaryDir bundle;
    std::unique_ptr<Locations> locations;
    std::unique_ptr<GalleryServices> gallery;
    QuickScene scene{pageSize};
};

} // namespace dp::test
