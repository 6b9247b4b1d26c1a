#pragma once

#include "app/ShellWindow.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <memory>

class QQmlEngine;

namespace dp {

class DashboardRouter;
class GalleryServices;
class PresetCatalogue;
class Scheduler;
class SystemLog;
class UserDefaults;
class VideoLibraryManager;
class VideoThumbnails;
class WallpaperController;

// The program's windows on Qt Quick: each is a top-level window of the desktop's window manager (with its
// decorations) holding one Qt Quick view. The views share one QML engine, made with the first window; closing a
// window releases its view and everything in it, and a later request builds a new one.
class QtShellWindows final : public ShellWindows {
public:
    // What the windows show and where they keep their frames.
    struct Services {
        UserDefaults& defaults;
        // The clock by which a moved window's frame is kept once it has settled.
        Scheduler& scheduler;
        SystemLog& log;
        WallpaperController& controller;
        VideoLibraryManager& library;
        DashboardRouter& router;
        PresetCatalogue& presets;
        GalleryServices& gallery;
        // The stills of videos the pages show.
        VideoThumbnails& thumbnails;
    };

    // The dashboard's frame, kept in the user defaults across runs.
    static const QString dashboardFrameKey;

    explicit QtShellWindows(Services services);
    ~QtShellWindows() override;

    ShellWindow* makeDashboard(const ShellHooks& hooks) override;
    ShellWindow* makeOnboarding(const ShellHooks& hooks) override;

    // The QML of each window's root view (tests give their own).
    QUrl dashboardSource;
    QUrl onboardingSource;

private:
    QQmlEngine& engine();
    void remember(ShellWindow* window);

    Services services_;
    std::unique_ptr<QQmlEngine> engine_;
    QList<QPointer<ShellWindow>> windows_;
};

} // namespace dp
