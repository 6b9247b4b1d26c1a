/*
 * Loads a video file asynchronously and, when that succeeds, publishes its details and starts the
 * renderers on it. loadVideo bumps a generation counter and chains three asset loads. Every
 * callback first checks that the controller still exists, and failLoad and applyLoadedAsset ignore
 * any load that is no longer the latest. A failure goes to handlePlaybackFailure, which in
 * playlist mode drops the bad item and loads another.
 */
#include "engine/WallpaperControllerInternal.h"

#include "library/LivePreset.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/x11/Screens.h"
#include "platform/foundation/StepLog.h"

#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace dp {

QString WallpaperController::displayName(const QString& url) const
{
    return environment_.presets.titleForVideo(url, foundation_.locations.bundleDirectory());
}

void WallpaperController::loadVideo(const QString& url)
{
    logStep("video-load-started");
    // A newer call overtakes this one. If A gets generation 5 and B then gets 6, A's results are
    // dropped and isLoading stays true until B finishes.
    const qint64 generation = ++loadGeneration_;
    assignState(isLoading_, true, &WallpaperController::isLoadingChanged);
    setLastError(QString());

    const auto asset = environment_.renderers.media.makeAsset(url);
    prepareToPlay(*asset);
    const QString name = displayName(url);
    QPointer<WallpaperController> self(this);

    // Each callback captures the asset's shared pointer, which keeps the asset alive through the
    // chain, and a guarded controller pointer.
    asset->loadPlayableAndDuration([self, asset, url, name, generation](media::Result<media::PlayableAndDuration> basics) {
        if (!self)
            return;
        if (!basics) {
            self->failLoad(url, name, generation);
            return;
        }
        asset->loadVideoTracks([self, asset, url, name, generation,
                                basics = basics.value()](media::Result<std::vector<media::VideoTrackInfo>> tracks) {
            if (!self)
                return;
            // A failed track list fails the load, and so does a file with no video track.
            if (!tracks || tracks.value().empty()) {
                self->failLoad(url, name, generation);
                return;
            }
            asset->loadTrackProperties(0, [self, asset, url, name, generation,
                                           basics](media::Result<media::VideoTrackInfo> track) {
                if (!self)
                    return;
                // Playability is checked only here, after the first track's properties have
                // loaded.
                if (!track || !basics.isPlayable) {
                    self->failLoad(url, name, generation);
                    return;
                }
                self->applyLoadedAsset(url, name, generation, asset, basics, track.value());
            });
        });
    });
}

// The first picture need not wait for the load and the renderers: it is decoded meanwhile, for the first target
// screen at the fit mode's gravity (what the first renderer will ask for).
void WallpaperController::prepareToPlay(media::Asset& asset) const
{
    const auto screens = targetScreens();
    // With no target screen nothing is prepared.
    if (screens.empty())
        return;
    const ScreenInfo& screen = screens.front();
    // Points times the backing scale, rounded: a 1440 × 900 frame at scale 2 asks for 2880 × 1800.
    const QSize pixels(static_cast<int>(std::lround(screen.frame.width() * screen.backingScale)),
                       static_cast<int>(std::lround(screen.frame.height() * screen.backingScale)));
    asset.prepareToPlay(pixels, videoGravityForRawFitMode(videoFitModeRaw_));
}

void WallpaperController::failLoad(const QString& url, const QString& name, qint64 generation)
{
    // A stale load's failure is ignored, leaving isLoading and the error to the newer load.
    if (generation != loadGeneration_)
        return;
    assignState(isLoading_, false, &WallpaperController::isLoadingChanged);
    const QString message = QChar(0x201C) + name + QChar(0x201D) + QStringLiteral(" can't be played. Driftpane supports ") +
                            supportedFormatsText + QStringLiteral(" videos (H.264, HEVC, ProRes).");
    handlePlaybackFailure(message, url);
}

void WallpaperController::applyLoadedAsset(const QString& url, const QString& name, qint64 generation,
                                           const std::shared_ptr<media::Asset>& asset,
                                           const media::PlayableAndDuration& basics,
                                           const media::VideoTrackInfo& track)
{
    // A non-numeric duration is shown as 0.
    const double duration = basics.duration.isNumeric() ? basics.duration.seconds() : 0.0;
    // The transform's bounding rectangle gives the displayed size, so a 1920 × 1080 track turned a
    // quarter turn reads 1080 × 1920.
    const QRectF displayRect =
        track.preferredTransform.mapRect(QRectF(QPointF(0, 0), track.naturalSize));
    const double width = std::abs(displayRect.width());
    const double height = std::abs(displayRect.height());
    // Checked after the arithmetic but before anything is changed.
    if (generation != loadGeneration_)
        return;

    logStep("video-loaded");
    // Published as one change: an observer of the end of the first load would otherwise see neither loading nor
    // active, the status of no wallpaper at all.
    std::vector<StateSignal> untold;
    stageState(isLoading_, false, &WallpaperController::isLoadingChanged, untold);
    currentAsset_ = asset;
    stageState(currentVideoURL_, url, &WallpaperController::currentVideoURLChanged, untold);
    stageState(currentVideoName_, name, &WallpaperController::currentVideoNameChanged, untold);
    stageState(currentDuration_, duration, &WallpaperController::currentDurationChanged, untold);
    stageState(currentTime_, 0.0, &WallpaperController::currentTimeChanged, untold);
    // Zero width gives an empty resolution text.
    const QString resolution = width != 0 ? QStringLiteral("%1 × %2").arg(qint64(width)).arg(qint64(height)) : QString();
    stageState(videoResolution_, resolution, &WallpaperController::videoResolutionChanged, untold);
    stageState(videoFrameRate_, track.nominalFrameRate, &WallpaperController::videoFrameRateChanged, untold);
    stageState(isActive_, true, &WallpaperController::isActiveChanged, untold);
    // A new video clears a user pause or a finished state, so it plays unless a system or schedule
    // reason holds it.
    pauseReasons_ &= ~(PauseReason::user | PauseReason::finished);
    untold.push_back(&WallpaperController::pauseReasonsChanged); // told even when neither flag was set
    tell(untold);
    environment_.library.recordPlay(url);
    saveSelection(url);
    // These may set fresh pause reasons, and apply them, before the renderers are synced.
    evaluateSystemPause();
    evaluateSchedule();
    syncRenderers(false);
    logStep("wallpaper-windows-made");
    // Every player starts from the beginning, crossfading over 0.7 when smooth transitions are on.
    reloadPlayers(std::nullopt, true, smoothTransitions_ ? 0.7 : 0.0);
    // The idle and clock timers depend on isActive_, which is now true.
    updateIdleTimer();
    updateClockTimer();
    if (matchLockScreen_)
        updateLockScreenStill();
}

void WallpaperController::handlePlaybackFailure(const QString& message, const QString& url)
{
    foundation_.log.write(QStringLiteral("Driftpane: ") + message);
    setLastError(message);
    // Outside a playlist of two or more items, logging and the message are the only effects.
    if (!isPlaylistMode_ || playlist_.size() <= 1)
        return;
    QStringList remaining = playlist_;
    // Every copy of the failing URL is removed.
    remaining.removeAll(url);
    assignState(playlist_, remaining, &WallpaperController::playlistChanged);
    // With fewer than two items left, playlist mode ends and nothing new is loaded.
    if (remaining.size() < 2) {
        assignState(isPlaylistMode_, false, &WallpaperController::isPlaylistModeChanged);
        return;
    }
    // The index is clamped to the shorter list. Failing B at index 1 of [A, B, C] leaves [A, C]
    // and loads C. Failing C at index 2 leaves [A, B], clamps to 1 and loads B.
    assignState(currentPlaylistIndex_, std::min<qint64>(currentPlaylistIndex_, remaining.size() - 1),
                &WallpaperController::currentPlaylistIndexChanged);
    loadVideo(remaining.at(currentPlaylistIndex_));
}

} // namespace dp
