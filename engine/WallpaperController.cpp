/*
 * Builds and tears down the controller and holds its state-notification helpers. The constructor
 * reads settings, wires the derived-state refresh and the system monitor, and sets the schedule
 * pause at once. The destructor stops every timer and pending work before closing the renderers.
 */
#include "engine/WallpaperControllerInternal.h"

#include "engine/SystemMonitor.h"
#include "platform/x11/Screens.h"

#include <QPointer>
#include <utility>

namespace dp {

const QString WallpaperController::supportedFormatsText = QStringLiteral("MP4, MOV, M4V");

WallpaperController::WallpaperController(ControllerEnvironment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)), foundation_(environment_.foundation)
{
    readSettings();
    // Seeded after readSettings, so the first refreshDerivedState emits statusTextChanged only
    // when the text really changes.
    lastStatusText_ = statusText();
    // Any of these three can change isRunning or statusText.
    for (auto signal : {&WallpaperController::isActiveChanged, &WallpaperController::pauseReasonsChanged,
                        &WallpaperController::isLoadingChanged})
        connect(this, signal, this, &WallpaperController::refreshDerivedState);

    // The monitor's callbacks check this guarded pointer and do nothing once the controller is
    // destroyed.
    QPointer<WallpaperController> self(this);
    SystemMonitor& monitor = environment_.systemMonitor;
    monitor.onChange = [self] {
        if (self)
            self->evaluateSystemPause();
    };
    monitor.onResume = [self] {
        if (self)
            self->handleSystemResume();
    };
    monitor.start();

    connect(&environment_.screens, &Screens::parametersChanged, this, &WallpaperController::debounceScreenChange);

    // Starts the schedule timer when scheduling is enabled and evaluates the schedule now, so the
    // schedule flag is right from the start.
    updateScheduleTimer();
}

WallpaperController::~WallpaperController()
{
    // Timers and pending work are stopped first, so none of them calls back into a controller
    // being destroyed.
    for (const auto& timer : {playlistTimer_, scheduleTimer_, idleTimer_, clockTimer_, progressTimer_})
        if (timer)
            timer->invalidate();
    for (const auto& work : {screenChangeWork_, rebuildWork_})
        if (work)
            work->cancel();
    // Each renderer is retired with no fade.
    for (auto& [id, renderer] : renderers_)
        retire(renderer, 0);
    // exchange empties the member before the loop, so the renderers are closed from a local list.
    for (const auto& renderer : std::exchange(fadingRenderers_, {}))
        renderer->close();
}

void WallpaperController::setLastError(const QString& message)
{
    assignState(lastError_, message, &WallpaperController::lastErrorChanged);
}

void WallpaperController::refreshDerivedState()
{
    // Both values are compared with their cached copies, so each signal fires only on a real
    // change.
    if (isRunning() != lastRunning_) {
        lastRunning_ = isRunning();
        emit isRunningChanged();
    }
    QString text = statusText();
    if (text != lastStatusText_) {
        lastStatusText_ = std::move(text);
        emit statusTextChanged();
    }
}

void WallpaperController::tell(const std::vector<StateSignal>& untold)
{
    for (const StateSignal notify : untold)
        emit(this->*notify)();
}

void WallpaperController::setPauseReasons(PauseReasons reasons)
{
    assignState(pauseReasons_, reasons, &WallpaperController::pauseReasonsChanged);
}

void WallpaperController::setPlaylistState(QStringList playlist, bool playlistMode)
{
    // The mode is set and told before the list.
    assignState(isPlaylistMode_, playlistMode, &WallpaperController::isPlaylistModeChanged);
    assignState(playlist_, playlist, &WallpaperController::playlistChanged);
}

} // namespace dp
