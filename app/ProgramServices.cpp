/*
 * Makes each of the program's services on first use and keeps it for the program's life. Each
 * accessor builds its service once, first building what it depends on through the other accessors,
 * so the order of first calls sets the order of construction; the constructor itself makes only
 * the desktop pictures and the media module. The destructor stops background work, then resets the
 * windows, status bar, hot keys and controller in that order before the remaining members go.
 */
#include "app/ProgramServices.h"

#include "app/AppDelegate.h"
#include "app/ControllerHotKeyTarget.h"
#include "app/HotKeyManager.h"
#include "app/LaunchAtLoginManager.h"
#include "app/LegacyCleanup.h"
#include "app/QtShellWindows.h"
#include "app/StatusBarController.h"
#include "engine/OriginalWallpaperStore.h"
#include "engine/SystemMonitor.h"
#include "engine/WallpaperController.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "library/VideoThumbnails.h"
#include "navigation/DashboardRouter.h"
#include "platform/compositor/AnimationClock.h"
#include "platform/desktop/FreedesktopFileManager.h"
#include "platform/desktop/GSettingsDesktopPictures.h"
#include "platform/desktop/XdgAutostartLoginItem.h"
#include "platform/foundation/DateFormats.h"
#include "platform/foundation/StepLog.h"
#include "platform/media/MediaModule.h"
#include "platform/system/DBusSystemEvents.h"
#include "platform/x11/X11DesktopWindow.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/XScreenSaverEvents.h"
#include "platform/x11/XScreenSaverIdleTime.h"
#include "platform/x11/X11OtherWindows.h"
#include "platform/x11/XcbGlobalHotKeys.h"
#include "ui/controls/PresetCatalogue.h"
#include "ui/gallery/GalleryServices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <unistd.h>

namespace dp {

const QString ProgramServices::loginArgument = QStringLiteral("--login");

ProgramServices::ProgramServices(QObject* mainThreadContext, const QString& executableDirectory, QStringList arguments)
    : arguments_(std::move(arguments)), base_(mainThreadContext, executableDirectory)
{
    // The media module loads beside the launch. Loading holds the dynamic loader's lock, which the GSettings
    // modules need too: those are loaded first, so that the launch does not wait for the media to be loaded.
    desktopPictures();
    logStep("media-module-load-started");
    mediaModule_ = std::make_unique<media::MediaModule>(media::MediaModule::pathBeside(executableDirectory));
}

ProgramServices::~ProgramServices()
{
    // Work on the worker pool (asset inspections, player items, stills) reaches the scheduler and the media: it
    // ends before any service goes.
    base_.shutDownBackgroundWork();
    // The program's windows show the controller, library and router: they go first. The controller goes next: it
    // closes the renderers while the desktop windows, media and clock still exist.
    windows_.reset();
    // The hot-key target reaches the controller through controller(), which would make a new one
    // if called after the controller's reset.
    statusBar_.reset();
    hotKeys_.reset();
    controller_.reset();
}

bool ProgramServices::wasLaunchedAsLoginItem() const
{
    // An argument equal to "--login" counts wherever it stands.
    return arguments_.contains(loginArgument);
}

X11Screens& ProgramServices::screens()
{
    // Every accessor follows this pattern: the object is made on the first call and the same one
    // is returned after.
    if (!screens_)
        screens_ = std::make_unique<X11Screens>();
    return *screens_;
}

GSettingsDesktopPictures& ProgramServices::desktopPictures()
{
    if (!desktopPictures_)
        desktopPictures_ = std::make_unique<GSettingsDesktopPictures>();
    return *desktopPictures_;
}

LegacyCleanup& ProgramServices::legacyCleanup()
{
    if (!legacyCleanup_) {
        Foundation f = foundation();
        // The screens and desktop pictures are the same objects the wallpaper store is given.
        legacyCleanup_ = std::make_unique<LegacyCleanup>(f.defaults, f.locations, f.log, screens(), desktopPictures());
    }
    return *legacyCleanup_;
}

const PresetLibrary& ProgramServices::presets()
{
    if (!presets_)
        presets_ = std::make_unique<PresetLibrary>();
    return *presets_;
}

VideoLibraryManager& ProgramServices::library()
{
    if (!library_) {
        const Foundation f = foundation();
        // Makes the preset library as well, if it doesn't exist yet.
        library_ = std::make_unique<VideoLibraryManager>(f, presets());
    }
    return *library_;
}

media::MediaEngine& ProgramServices::media()
{
    if (!media_) {
        Foundation f = foundation();
        // The engine is kept even when the module reports an error; the error only goes to the
        // system log.
        media_ = mediaModule_->makeEngine(f.scheduler, f.background);
        if (const QString error = mediaModule_->error(); !error.isEmpty())
            f.log.write(QStringLiteral("Driftpane: ") + error);
        logStep("media-engine-made");
    }
    return *media_;
}

SystemMonitor& ProgramServices::systemMonitor()
{
    if (!systemMonitor_) {
        // The D-Bus source gets both buses, the session id from XDG_SESSION_ID (empty when unset)
        // and this process's id.
        systemEvents_ = std::make_unique<DBusSystemEvents>(QDBusConnection::sessionBus(), QDBusConnection::systemBus(),
                                                           qEnvironmentVariable("XDG_SESSION_ID"),
                                                           static_cast<quint32>(::getpid()));
        blanking_ = std::make_unique<XScreenSaverEvents>();
        // The D-Bus events serve as the monitor's main source and as one of its two event sources;
        // screen blanking is the other.
        systemMonitor_ = std::make_unique<SystemMonitor>(
            foundation().scheduler, *systemEvents_,
            std::vector<SystemEventSource*>{systemEvents_.get(), blanking_.get()});
    }
    return *systemMonitor_;
}

OriginalWallpaperStore& ProgramServices::wallpaperStore()
{
    // Needs the media engine, so a first call here also makes the media engine.
    if (!wallpaperStore_)
        wallpaperStore_ = std::make_unique<OriginalWallpaperStore>(foundation(), screens(), desktopPictures(), media());
    return *wallpaperStore_;
}

WallpaperController& ProgramServices::controller()
{
    if (!controller_) {
        // The desktop-window factory, clock and idle time are made only together with the
        // controller.
        desktopWindows_ = std::make_unique<X11DesktopWindowFactory>();
        animationClock_ = std::make_unique<QtAnimationClock>();
        idleTime_ = std::make_unique<XScreenSaverIdleTime>();
        // The renderers' date formats take a few milliseconds to make: made now, while the media module may still
        // be loading, rather than with the first renderer, just before the first picture.
        DateFormats& dateFormats = DateFormats::shared();
        Foundation f = foundation();
        // Braced initialisation evaluates left to right, so a first call makes the library,
        // presets, system monitor, wallpaper store, screens and media in that order where missing.
        controller_ = std::make_unique<WallpaperController>(ControllerEnvironment{
            f, library(), presets(), systemMonitor(), wallpaperStore(), screens(), *idleTime_,
            RendererEnvironment{*desktopWindows_, media(), *animationClock_, f.scheduler, &dateFormats}});
        logStep("controller-made");
    }
    return *controller_;
}

DashboardRouter& ProgramServices::router()
{
    if (!router_)
        router_ = std::make_unique<DashboardRouter>();
    return *router_;
}

HotKeyManager& ProgramServices::hotKeys()
{
    if (!hotKeys_) {
        globalHotKeys_ = std::make_unique<XcbGlobalHotKeys>();
        // The target gets a callback rather than the controller, so the controller is fetched, or
        // made, through controller() only when the callback runs.
        hotKeyTarget_ = std::make_unique<ControllerHotKeyTarget>([this]() -> WallpaperController& { return controller(); });
        Foundation f = foundation();
        hotKeys_ = std::make_unique<HotKeyManager>(*globalHotKeys_, f.defaults, f.scheduler, *hotKeyTarget_);
    }
    return *hotKeys_;
}

LaunchAtLoginManager& ProgramServices::launchAtLogin()
{
    if (!launchAtLogin_) {
        Foundation f = foundation();
        loginItem_ = std::make_unique<XdgAutostartLoginItem>(f.locations.configDirectory(),
                                                             QCoreApplication::applicationFilePath(), arguments_.mid(1));
        launchAtLogin_ = std::make_unique<LaunchAtLoginManager>(*loginItem_, f.log);
    }
    return *launchAtLogin_;
}

} // namespace dp

namespace dp {

StatusBarController& ProgramServices::statusBar()
{
    // The status bar gets the whole services object and reaches other services through it.
    if (!statusBar_)
        statusBar_ = std::make_unique<StatusBarController>(*this);
    return *statusBar_;
}

} // namespace dp

namespace dp {

ShellWindows& ProgramServices::windows()
{
    if (!windows_) {
        Foundation f = foundation();
        // The preset catalogue is made together with the windows and uses the bundle directory.
        presetCatalogue_ = std::make_unique<PresetCatalogue>(presets(), f.locations.bundleDirectory());
        // Builds the controller, library, router, gallery and thumbnails in that order where
        // missing; the gallery makes the thumbnails first, through its own parts.
        windows_ = std::make_unique<QtShellWindows>(QtShellWindows::Services{
            f.defaults, f.scheduler, f.log, controller(), library(), router(), *presetCatalogue_, gallery(),
            thumbnails()});
    }
    return *windows_;
}

VideoThumbnails& ProgramServices::thumbnails()
{
    if (!thumbnails_) {
        Foundation f = foundation();
        thumbnails_ = std::make_unique<VideoThumbnails>(media(), f.scheduler, f.background);
    }
    return *thumbnails_;
}

GalleryServices& ProgramServices::gallery()
{
    if (!gallery_) {
        Foundation f = foundation();
        gallery_ = std::make_unique<GalleryServices>(
            GalleryServices::Parts{presets(), f.locations, media(), thumbnails(), f.scheduler, systemMonitor()});
    }
    return *gallery_;
}

FileManager& ProgramServices::fileManager()
{
    if (!fileManager_)
        fileManager_ = std::make_unique<FreedesktopFileManager>(
            QDBusConnection::sessionBus(), [](const QUrl& folder) { QDesktopServices::openUrl(folder); });
    return *fileManager_;
}

OtherWindows& ProgramServices::otherWindows()
{
    if (!otherWindows_)
        otherWindows_ = std::make_unique<X11OtherWindows>();
    return *otherWindows_;
}

} // namespace dp
