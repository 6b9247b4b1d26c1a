/*
 * Builds a dashboard for page tests over fake services: the constructor registers the still-image
 * provider, makes the preset catalogue, opens the dashboard window through the delegate to get its
 * shell actions, makes the controller and then the gallery services, and settles. show() must come
 * after construction, since it hands the controller, library, router, presets, shell actions and
 * gallery to the loaded DashboardRoot as properties. The remaining helpers write clips and files
 * under the fake root, change the library, and drive the controller and the fake players, settling
 * after each step.
 */
#include "tests/ui/pages/PagesFixture.h"

#include "navigation/DashboardRouter.h"
#include "tests/support/ScreenProbe.h"
#include "ui/controls/ShellActions.h"
#include "ui/dashboard/VideoStills.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>

namespace dp::test {

PagesFixture::PagesFixture()
{
    // The library's clock starts three days before the pages' own (the real one), so that what the library
    // records reads "3 days ago".
    services.fixture.fakes.scheduler.setNow(Date::fromDateTime(QDateTime::currentDateTimeUtc()).addingSeconds(-3 * 86400 - 600));
    // Registered before any page loads; the QML engine takes ownership of the provider.
    scene.view().engine()->addImageProvider(QString(VideoStillProvider::name), new VideoStillProvider(thumbnails));
    presets = std::make_unique<PresetCatalogue>(services.fixture.presets,
                                                services.fixture.fakes.locations.bundleDirectory());
    // The delegate's actions reach the pages through the window it asks for.
    services.fixture.fakes.defaults.setBool(AppDelegate::onboardingKey, true);
    delegate.showDashboardWindow();
    // The window just opened is the last one in the list, and its actions are what the pages
    // receive as "shell".
    shell_ = services.shellWindows.last()->hooks.actions;
    // Called for its effect: the controller, and with it the system monitor, must exist before the
    // gallery below dereferences the monitor.
    services.controller();
    // The gallery's services over the same fakes (the system monitor is made with the controller).
    gallery = std::make_unique<GalleryServices>(GalleryServices::Parts{
        services.fixture.presets, services.fixture.fakes.locations, media, thumbnails, scheduler,
        *services.fixture.monitor});
    settle();
}

PagesFixture::~PagesFixture()
{
    // Closes a chooser a test left open.
    if (auto* panel = delegate.openPanel())
        panel->close();
}

bool PagesFixture::show(SidebarSection section)
{
    services.router().setSection(section);
    // Only pointers are passed; the fixture keeps the objects, and `scene`, declared after them,
    // is destroyed first.
    const QVariantMap properties{
        {QStringLiteral("controller"), QVariant::fromValue(static_cast<QObject*>(&controller()))},
        {QStringLiteral("library"), QVariant::fromValue(static_cast<QObject*>(&library()))},
        {QStringLiteral("router"), QVariant::fromValue(static_cast<QObject*>(&services.router()))},
        {QStringLiteral("presets"), QVariant::fromValue(static_cast<QObject*>(presets.get()))},
        {QStringLiteral("shell"), QVariant::fromValue(static_cast<QObject*>(shell_))},
        {QStringLiteral("gallery"), QVariant::fromValue(static_cast<QObject*>(gallery.get()))}};
    const bool loaded = scene.loadType(QStringLiteral("Driftpane.Dashboard"), QStringLiteral("DashboardRoot"), properties);
    // The pointer rests on the sidebar's empty part, away from every card.
    scene.moveMouse(QPoint(100, 650));
    return loaded;
}

QString PagesFixture::clip(const QString& name, QColor colour, QSize size)
{
    ClipSpec spec;
    spec.colour = colour;
    spec.size = size;
    const QString source = clipPath(spec);
    const QString path = services.fixture.fakes.root.path() + QStringLiteral("/videos/") + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QFile::copy does not overwrite, so an earlier file of the same name is removed; a second
    // call with a new colour replaces the clip.
    QFile::remove(path);
    QFile::copy(source, path);
    return path;
}

QString PagesFixture::presetVideo(QColor colour)
{
    const QList<LivePreset> featured = services.fixture.presets.featured();
    // Without a featured preset there is no name to write under, and the result is empty.
    if (featured.isEmpty())
        return {};
    ClipSpec spec;
    spec.colour = colour;
    spec.size = QSize(320, 180);
    const QString path = services.fixture.fakes.locations.bundleDirectory() + QLatin1Char('/') + featured.first().filename;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    QFile::copy(clipPath(spec), path);
    return path;
}

QString PagesFixture::textFile(const QString& name)
{
    return services.fixture.fakes.writeFile(QStringLiteral("videos/") + name, "plain words, no pictures\n");
}

void PagesFixture::addToLibrary(const QStringList& paths)
{
    for (const QString& path : paths) {
        // Each addition is one second later on the library's clock, so three files get three
        // distinct, ordered times.
        services.fixture.fakes.scheduler.advance(1);
        library().add(QStringList{path});
        ++added_;
    }
}

void PagesFixture::loseFile(const QString& path)
{
    services.fixture.fakes.bookmarks.unreadable.insert(path);
    // The bookmark is marked unreadable first, then the library reloads and finds the entry
    // without its file.
    library().load();
}

void PagesFixture::play(const QString& path)
{
    controller().playSingle(path);
    finishLoading();
}

void PagesFixture::finishLoading()
{
    // The first settle lets the load reach the players; the second lets the controller react to
    // their first frames.
    settle();
    for (const auto& player : services.fixture.media.livePlayers())
        if (!player->isReadyForDisplay())
            player->becomeReady(Qt::red);
    settle();
}

void PagesFixture::settle()
{
    services.fixture.settle();
}

QColor PagesFixture::background(int y) const
{
    // For the 700-high window, row 0 is about (15, 15, 23) and row 699 is black.
    return pages::background(y, windowHeight());
}

void PagesFixture::keep(const QString& name)
{
    const QString folder = qEnvironmentVariable("DRIFTPANE_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    scene.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace dp::test
