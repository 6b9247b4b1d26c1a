#include "app/AppDelegate.h"

#include "app/DashboardRouter.h"
#include "app/HotKeyManager.h"
#include "app/LegacyCleanup.h"
#include "app/StatusBarController.h"
#include "engine/WallpaperController.h"
#include "library/LocalFileUrl.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/QuitSignals.h"

#include <QCoreApplication>

namespace dp {

const QString AppDelegate::onboardingKey = QStringLiteral("hasCompletedOnboarding");

AppDelegate::AppDelegate(AppServices& services, QObject* parent) : QObject(parent), services_(services)
{
    // Every quit, whatever asked for it, passes here before the event loop ends.
    if (auto* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &AppDelegate::applicationWillTerminate);
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    services_.legacyCleanup().runIfNeeded();
    services_.presets();
    PresetLibrary::removeLegacyPresetsFolder(services_.foundation().locations);
    services_.statusBar().install(this);
    services_.hotKeys().registerAll();
    installSignalHandlers();
    services_.controller().handleLaunch();

    if (services_.foundation().defaults.boolValue(onboardingKey).value_or(false)) {
        if (!services_.wasLaunchedAsLoginItem())
            showDashboardWindow();
        return;
    }
    emit onboardingRequested();
}

void AppDelegate::installSignalHandlers()
{
    if (signalSources_)
        return;
    signalSources_ = new QuitSignals(this);
    connect(signalSources_, &QuitSignals::quitRequested, this, &AppDelegate::terminate);
}

void AppDelegate::terminate()
{
    applicationWillTerminate();
    QCoreApplication::quit();
}

void AppDelegate::applicationWillTerminate()
{
    if (std::exchange(terminated_, true))
        return;
    services_.controller().turnOff(false, 0);
}

void AppDelegate::applicationOpenURLs(const QStringList& urls)
{
    QStringList files;
    for (const QString& url : urls)
        if (const auto path = localFilePath(url))
            files << *path;
    if (!files.isEmpty())
        openVideos(files);
}

void AppDelegate::applicationShouldHandleReopen()
{
    showDashboardWindow();
}

void AppDelegate::openVideos(const QStringList& urls)
{
    const QStringList kept = services_.library().add(urls);
    WallpaperController& controller = services_.controller();
    if (kept.isEmpty()) {
        const QString message = QStringLiteral("That file isn't a video Driftpane can play. Supported: ") +
                                WallpaperController::supportedFormatsText + QLatin1Char('.');
        controller.setLastError(message);
        services_.foundation().log.write(QStringLiteral("Driftpane: ") + message);
    } else if (kept.size() == 1) {
        controller.playSingle(kept.front());
    } else {
        controller.playPlaylist(kept);
    }
}

void AppDelegate::showDashboardWindow()
{
    emit dashboardRequested();
}

void AppDelegate::togglePause()
{
    WallpaperController& controller = services_.controller();
    if (controller.isActive() && !controller.pauseReasons())
        controller.pause();
    else
        controller.resume();
}

void AppDelegate::stopWallpaper()
{
    WallpaperController& controller = services_.controller();
    controller.turnOff(true, controller.smoothTransitions() ? 0.45 : 0);
}

void AppDelegate::nextPlaylist()
{
    services_.controller().nextItem();
}

void AppDelegate::prevPlaylist()
{
    services_.controller().previousItem();
}

void AppDelegate::toggleMute()
{
    WallpaperController& controller = services_.controller();
    controller.setIsMuted(!controller.isMuted());
}

void AppDelegate::openPreferences()
{
    services_.router().setSection(SidebarSection::settings);
    showDashboardWindow();
}

void AppDelegate::openGallery()
{
    services_.router().setSection(SidebarSection::liveWallpapers);
    showDashboardWindow();
}

void AppDelegate::openDashboard()
{
    showDashboardWindow();
}

void AppDelegate::playMenuItem(const QVariant& representedObject)
{
    if (representedObject.typeId() == QMetaType::QString && !representedObject.toString().isEmpty())
        services_.controller().playSingle(representedObject.toString());
}

void AppDelegate::chooseVideos()
{
    emit chooseVideosRequested();
}

void AppDelegate::showAbout()
{
    emit aboutRequested();
}

} // namespace dp
