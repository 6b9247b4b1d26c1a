/*
 * Declares the concrete AppServices the program runs on, holding one owning pointer per service
 * plus a ProgramFoundation held by value. The public accessors answer the AppServices interface.
 * The private ones hand out platform pieces that the public services are built from, and they stay
 * out of the interface. The members are destroyed in reverse order of declaration. Because of
 * that, any field whose object refers to another must be declared after it, or it would outlive
 * what it uses.
 */
#pragma once

#include "app/AppServices.h"
#include "app/ProgramFoundation.h"

#include <QStringList>
#include <memory>

namespace dp {

class ControllerHotKeyTarget;
class DBusSystemEvents;
class DashboardRouter;
class DateFormats;
class FreedesktopFileManager;
class VideoThumbnails;
class GSettingsDesktopPictures;
class LaunchAtLoginManager;
class OriginalWallpaperStore;
class PresetCatalogue;
class QtShellWindows;
class X11OtherWindows;
class QtAnimationClock;
class StatusBarController;
class SystemMonitor;
class X11DesktopWindowFactory;
class X11Screens;
class XScreenSaverEvents;
class XScreenSaverIdleTime;
class XcbGlobalHotKeys;
class GalleryServices;
class VideoThumbnails;
class XdgAutostartLoginItem;
namespace media {
class MediaEngine;
class MediaModule;
}

// The running program's single instances over the real platform: X11, FFmpeg and PulseAudio, D-Bus, GSettings.
// Each is made on first use and lives until the program ends.
class ProgramServices final : public AppServices {
public:
    // The argument list is taken by value and kept in arguments_ for the life of the object.
    ProgramServices(QObject* mainThreadContext, const QString& executableDirectory, QStringList arguments);
    // Declared here but defined out of line. The unique_ptr members point to forward-declared
    // types, and they can only be destroyed where those types are complete.
    ~ProgramServices() override;

    // Answered by base_ directly, so it costs no lazy construction.
    Foundation foundation() override { return base_.foundation(); }
    LegacyCleanup& legacyCleanup() override;
    const PresetLibrary& presets() override;
    VideoLibraryManager& library() override;
    WallpaperController& controller() override;
    DashboardRouter& router() override;
    HotKeyManager& hotKeys() override;
    LaunchAtLoginManager& launchAtLogin() override;
    StatusBarController& statusBar() override;
    ShellWindows& windows() override;
    OtherWindows& otherWindows() override;
    FileManager& fileManager() override;
    bool wasLaunchedAsLoginItem() const override;

    static const QString loginArgument;

private:
    // Each returns a reference, so callers never see null, and the object stays owned by the
    // matching field below.
    X11Screens& screens();
    GSettingsDesktopPictures& desktopPictures();
    media::MediaEngine& media();
    SystemMonitor& systemMonitor();
    OriginalWallpaperStore& wallpaperStore();
    VideoThumbnails& thumbnails();
    GalleryServices& gallery();

    // Declared first, so it is constructed before base_ and destroyed after every other member.
    QStringList arguments_;
    // Held by value rather than made lazily: it exists from construction and is destroyed only
    // after every unique_ptr below.
    ProgramFoundation base_;
    // Each pointer stays null until its accessor first builds the object. Objects built from
    // another should be declared below it.
    std::unique_ptr<X11Screens> screens_;
    std::unique_ptr<GSettingsDesktopPictures> desktopPictures_;
    std::unique_ptr<LegacyCleanup> legacyCleanup_;
    std::unique_ptr<PresetLibrary> presets_;
    std::unique_ptr<VideoLibraryManager> library_;
    // Declared before media_, so the engine is destroyed while the module is still there.
    std::unique_ptr<media::MediaModule> mediaModule_;
    std::unique_ptr<media::MediaEngine> media_;
    std::unique_ptr<DBusSystemEvents> systemEvents_;
    std::unique_ptr<XScreenSaverEvents> blanking_;
    std::unique_ptr<SystemMonitor> systemMonitor_;
    std::unique_ptr<OriginalWallpaperStore> wallpaperStore_;
    std::unique_ptr<X11DesktopWindowFactory> desktopWindows_;
    std::unique_ptr<QtAnimationClock> animationClock_;
    std::unique_ptr<XScreenSaverIdleTime> idleTime_;
    std::unique_ptr<WallpaperController> controller_;
    std::unique_ptr<DashboardRouter> router_;
    // globalHotKeys_ and hotKeyTarget_ come before hotKeys_, so the manager is destroyed first.
    std::unique_ptr<XcbGlobalHotKeys> globalHotKeys_;
    std::unique_ptr<ControllerHotKeyTarget> hotKeyTarget_;
    std::unique_ptr<HotKeyManager> hotKeys_;
    // Likewise loginItem_ comes before launchAtLogin_, so it outlives the manager.
    std::unique_ptr<XdgAutostartLoginItem> loginItem_;
    std::unique_ptr<LaunchAtLoginManager> launchAtLogin_;
    std::unique_ptr<StatusBarController> statusBar_;
    std::unique_ptr<PresetCatalogue> presetCatalogue_;
    std::unique_ptr<VideoThumbnails> thumbnails_;
    std::unique_ptr<GalleryServices> gallery_;
    std::unique_ptr<QtShellWindows> windows_;
    std::unique_ptr<X11OtherWindows> otherWindows_;
    // Last declared, so it is the first member destroyed.
    std::unique_ptr<FreedesktopFileManager> fileManager_;
};

} // namespace dp
