#pragma once

// Everything a WallpaperController needs, as fakes: the base services, the library, the system monitor with fake
// events, the desktop-picture store over fake pictures, fake screens, fake media, fake windows, a hand-stepped
// animation clock and a fake idle time. Link dp_engine to use it.
#include "engine/OriginalWallpaperStore.h"
#include "engine/SystemMonitor.h"
#include "engine/WallpaperController.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/compositor/AnimationClock.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/desktop/DesktopPictures.h"
#include "platform/desktop/FakeDesktopPictures.h"
#include "platform/media/FakeMedia.h"
#include "platform/system/FakeSystemEvents.h"
#include "platform/x11/FakeDesktopWindow.h"
#include "platform/x11/FakeIdleTime.h"
#include "platform/x11/FakeScreens.h"
#include "platform/x11/IdleTime.h"
#include "tests/support/FakeFoundation.h"

#include <memory>

namespace dp::test {

inline ScreenInfo fakeScreen(quint32 displayID, QRect frame = QRect(0, 0, 1000, 600))
{
    ScreenInfo screen;
    screen.displayID = displayID;
    screen.frame = frame;
    screen.localizedName = QStringLiteral("Screen %1").arg(displayID);
    return screen;
}

class ControllerFixture {
public:
    ControllerFixture() : media(&fakes.scheduler)
    {
        screens.list = {fakeScreen(1)};
    }

    // The environment the controller is made with (library, monitor and store made on first use).
    ControllerEnvironment environment()
    {
        if (!library)
            library = std::make_unique<VideoLibraryManager>(fakes.foundation(), presets);
        if (!monitor)
            monitor = std::make_unique<SystemMonitor>(fakes.scheduler, events, std::vector<SystemEventSource*>{&events});
        if (!store)
            store = std::make_unique<OriginalWallpaperStore>(fakes.foundation(), screens, pictures, media);
        return ControllerEnvironment{fakes.foundation(), *library, presets, *monitor, *store, screens, idle,
                                     RendererEnvironment{windows, media, animations, fakes.scheduler}};
    }

    // Runs what is due now: background work, posted completions and the asset loads they start.
    void settle()
    {
        for (int round = 0; round < 20; ++round) {
            const int ran = fakes.background.runAll();
            fakes.scheduler.runPosted();
            if (ran == 0 && fakes.background.pendingCount() == 0)
                break;
        }
        fakes.scheduler.runPosted();
    }

    FakeFoundation fakes;
    PresetLibrary presets;
    FakeSystemEvents events;
    FakeScreens screens;
    FakeDesktopPictures pictures;
    media::FakeMediaEngine media;
    FakeDesktopWindowFactory windows;
    ManualAnimationClock animations;
    FakeIdleTime idle;
    std::unique_ptr<VideoLibraryManager> library;
    std::unique_ptr<SystemMonitor> monitor;
    std::unique_ptr<OriginalWallpaperStore> store;
};

} // namespace dp::test
