#pragma once

#include "library/VideoThumbnails.h"
#include "navigation/DashboardRouter.h"
#include "tests/support/ControllerFixture.h"
#include "ui/controls/PresetCatalogue.h"
#include "ui/controls/ShellActions.h"
#include "ui/gallery/GalleryServices.h"

#include <QVariantMap>
#include <memory>

namespace dp::test {

// What the dashboard's pages work on, over fakes: the real controller and library on fake media, screens and
// defaults (ControllerFixture), a router, the preset catalogue, the shell's actions, whose requests tests can
// watch with a QSignalSpy, and the gallery's services over the same fakes.
class DashboardFakes {
public:
    DashboardFakes()
    {
        controller = std::make_unique<WallpaperController>(fixture.environment());
        presets = std::make_unique<PresetCatalogue>(fixture.presets, fixture.fakes.locations.bundleDirectory());
        thumbnails = std::make_unique<VideoThumbnails>(fixture.media, fixture.fakes.scheduler, fixture.fakes.background);
        gallery = std::make_unique<GalleryServices>(GalleryServices::Parts{
            fixture.presets, fixture.fakes.locations, fixture.media, *thumbnails, fixture.fakes.scheduler,
            *fixture.monitor});
    }

    // The root view's required properties; pages take the ones they need.
    QVariantMap properties()
    {
        return {{QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(controller.get()))},
                {QStringLiteral("library"), QVariant::fromValue(static_cast<QObject*>(fixture.library.get()))},
                {QStringLiteral("router"), QVariant::fromValue(static_cast<QObject*>(&router))},
                {QStringLiteral("presets"), QVariant::fromValue(static_cast<QObject*>(presets.get()))},
                {QStringLiteral("shell"), QVariant::fromValue(static_cast<QObject*>(&shell))},
                {QStringLiteral("gallery"), QVariant::fromValue(static_cast<QObject*>(gallery.get()))}};
    }

    // Plays a video file (made on the spot) and lets the load run and the first frame show.
    void play(const QString& name = QStringLiteral("Beach.mp4"))
    {
        controller->playSingle(fixture.fakes.writeFile(QStringLiteral("videos/") + name));
        fixture.settle();
        for (const auto& player : fixture.media.livePlayers())
            if (!player->isReadyForDisplay())
                player->becomeReady(Qt::red);
        fixture.settle();
    }

    ControllerFixture fixture;
    std::unique_ptr<WallpaperController> controller;
    DashboardRouter router;
    std::unique_ptr<PresetCatalogue> presets;
    ShellActions shell;
    std::unique_ptr<VideoThumbnails> thumbnails;
    std::unique_ptr<GalleryServices> gallery;
};

} // namespace dp::test
