#include "tests/ui/gallery/GalleryScene.h"

#include "tests/support/WaitUntil.h"

namespace dp::test {

GalleryScene::GalleryScene(const QStringList& missing)
{
    // The bundle's preset videos and their preview copies, linked into a bundle of this scene's own.
    const QDir presets(qEnvironmentVariable("DRIFTPANE_BUNDLE_DIR") + QStringLiteral("/LivePresets"));
    QDir(bundle.path()).mkpath(QStringLiteral("LivePresets"));
    for (const QString& name : presets.entryList(QDir::Files)) {
        bool left = false;
        for (const QString& gone : missing)
            left = left || name.startsWith(QFileInfo(gone).completeBaseName() + QLatin1Char('.'));
        if (!left)
            QFile::link(presets.filePath(name), bundle.filePath(QStringLiteral("LivePresets/") + name));
    }
    locations = std::make_unique<Locations>(fakes.fixture.fakes.dataHome(), fakes.fixture.fakes.configHome(),
                                            bundle.path(), fakes.fixture.fakes.tmp());
    gallery = std::make_unique<GalleryServices>(GalleryServices::Parts{
        fakes.fixture.presets, *locations, engine, thumbnails, fakes.fixture.fakes.scheduler, *fakes.fixture.monitor});
}

bool GalleryScene::load()
{
    QVariantMap properties = fakes.properties();
    properties[QStringLiteral("gallery")] = QVariant::fromValue(static_cast<QObject*>(gallery.get()));
    return scene.load(QStringLiteral("import Driftpane.Gallery\nPresetsView {}\n"), properties);
}

void GalleryScene::makePosters()
{
    // A poster is a load of the video's properties, then a frame made from it, each handing its result to the
    // main thread.
    int present = 0;
    for (const LivePreset& preset : fakes.fixture.presets.presets())
        present += gallery->videoPath(preset).has_value();
    waitUntil(
        [&] {
            mediaWork.runAll();
            posterWork.runAll();
            return thumbnails.cachedCount() >= present;
        },
        30000);
}

void GalleryScene::advance(double seconds)
{
    fakes.fixture.fakes.scheduler.advance(seconds);
    clock->advance(seconds);
}

} // namespace dp::test
