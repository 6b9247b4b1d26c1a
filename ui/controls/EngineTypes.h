#pragma once

#include "engine/WallpaperController.h"
#include "library/VideoLibraryManager.h"
#include "navigation/DashboardRouter.h"

#include <QtQml/qqml.h>

// The engine's objects as the views see them: QML reads their properties and calls their invokable operations;
// the program makes them and hands them to the root view, never QML.
namespace dp::qml {

struct ForeignWallpaperController {
    Q_GADGET
    QML_FOREIGN(dp::WallpaperController)
    QML_NAMED_ELEMENT(WallpaperController)
    QML_UNCREATABLE("the program makes the controller")
};

struct ForeignVideoLibraryManager {
    Q_GADGET
    QML_FOREIGN(dp::VideoLibraryManager)
    QML_NAMED_ELEMENT(VideoLibraryManager)
    QML_UNCREATABLE("the program makes the library")
};

struct ForeignDashboardRouter {
    Q_GADGET
    QML_FOREIGN(dp::DashboardRouter)
    QML_NAMED_ELEMENT(DashboardRouter)
    QML_UNCREATABLE("the program makes the router")
};

} // namespace dp::qml
