#pragma once

#include "platform/foundation/Foundation.h"

namespace dp {

class DashboardRouter;
class FileManager;
class HotKeyManager;
class LaunchAtLoginManager;
class LegacyCleanup;
class OtherWindows;
class PresetLibrary;
class ShellWindows;
class StatusBarController;
class VideoLibraryManager;
class WallpaperController;

// The program's single instances, each made on first use: the launch sequence decides the order in which they
// come to life. The running program makes them over the real platform; tests over fakes.
class AppServices {
public:
    virtual ~AppServices() = default;

    virtual Foundation foundation() = 0;
    virtual LegacyCleanup& legacyCleanup() = 0;
    virtual const PresetLibrary& presets() = 0;
    virtual VideoLibraryManager& library() = 0;
    virtual WallpaperController& controller() = 0;
    virtual DashboardRouter& router() = 0;
    virtual StatusBarController& statusBar() = 0;
    virtual HotKeyManager& hotKeys() = 0;
    virtual LaunchAtLoginManager& launchAtLogin() = 0;
    // The program's windows (the dashboard and the introduction), which the delegate opens and closes.
    virtual ShellWindows& windows() = 0;
    virtual OtherWindows& otherWindows() = 0;
    // The desktop's file manager, for showing a video's file.
    virtual FileManager& fileManager() = 0;
    // Whether this process was started by the login item.
    virtual bool wasLaunchedAsLoginItem() const = 0;
};

} // namespace dp
