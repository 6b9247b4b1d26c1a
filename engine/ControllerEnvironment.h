#pragma once

#include "engine/WallpaperRenderer.h"
#include "platform/foundation/Foundation.h"

namespace dp {

class VideoLibraryManager;
class PresetLibrary;
class SystemMonitor;
class OriginalWallpaperStore;
class Screens;
class IdleTime;

// Everything the controller works with: the base services, the library and catalogue, the system monitor, the
// desktop-picture store, the screens, the idle time and what the renderers need.
struct ControllerEnvironment {
    Foundation foundation;
    VideoLibraryManager& library;
    const PresetLibrary& presets;
    SystemMonitor& systemMonitor;
    OriginalWallpaperStore& wallpaperStore;
    Screens& screens;
    IdleTime& idleTime;
    RendererEnvironment renderers;
};

} // namespace dp
