#include "engine/WallpaperControllerInternal.h"

namespace dp {

WallpaperController::WallpaperController(Foundation foundation, QObject* parent)
    : QObject(parent), foundation_(foundation)
{
    readSettings();
}

WallpaperController::~WallpaperController() = default;

void WallpaperController::setLastError(const QString& message)
{
    assignState(lastError_, message, &WallpaperController::lastErrorChanged);
}

void WallpaperController::setPauseReasons(PauseReason reasons)
{
    assignState(pauseReasons_, reasons, &WallpaperController::pauseReasonsChanged);
}

} // namespace dp
