/*
 * Drives what the controller plays: restoring at launch, single videos, playlists that wrap
 * around, pausing and resuming through pause-reason flags, turning off, seeking, polling progress,
 * and saving the selection. The selection is stored as compact JSON under selectionKey in the user
 * defaults, as either a preset filename or a bookmark, and restoreSelection turns it back into a
 * URL. Playlist fields are published through assignState with their change signals. loadVideo
 * loads each video. Every change to the pause reasons is followed by applyPlaybackSettings, which
 * pushes them to the renderers.
 */
#include "engine/WallpaperControllerInternal.h"

#include "engine/UnreadableSettingsMessage.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "platform/foundation/StoredJson.h"
#include "platform/x11/Screens.h"

#include <QFileInfo>
#include <QPointer>
#include <cmath>

namespace dp {

void WallpaperController::handleLaunch(bool videosNamed)
{
    // Desktop pictures are left alone only when a saved selection will be restored and the lock
    // screen is matched. A selection is played only if nothing is active yet and no videos were
    // named at launch.
    const bool willRestore = restoreOnLaunch_ && restoreSelection().has_value();
    if (!(willRestore && matchLockScreen_))
        restoreDesktopPictures();
    if (willRestore && !isActive_ && !videosNamed)
        if (const auto url = restoreSelection())
            playSingle(*url);
}

void WallpaperController::tellUnreadableSettings()
{
    const UserDefaults& defaults = foundation_.defaults;
    // The message draws on the defaults file path, the path it was moved aside to, and the name
    // under which the library kept an unreadable value. An empty message means there is nothing to
    // report, so no error is set.
    const QString message = unreadableSettingsMessage(
        {defaults.filePath(), defaults.movedAsidePath(), environment_.library.unreadableValueKeptAs()});
    if (!message.isEmpty())
        setLastError(message);
}

void WallpaperController::playSingle(const QString& url)
{
    // Playing one video leaves playlist mode. The pending advance timer is invalidated before it
    // is dropped, so no later tick moves on to another item.
    setPlaylistState({}, false);
    if (playlistTimer_)
        playlistTimer_->invalidate();
    playlistTimer_.reset();
    loadVideo(url);
}

void WallpaperController::playPlaylist(QStringList urls)
{
    if (urls.isEmpty())
        return;
    // Shuffling happens once per call, on a std::vector copy that is converted back. The shuffled
    // order becomes the playlist order.
    if (shufflePlaylist_) {
        std::vector<QString> order(urls.begin(), urls.end());
        foundation_.random.shuffle(order);
        urls = QStringList(order.begin(), order.end());
    }
    // A list of one is played as a single video, so playlist mode is entered only with two or more
    // items.
    if (urls.size() == 1) {
        playSingle(urls.front());
        return;
    }
    assignState(playlist_, urls, &WallpaperController::playlistChanged);
    assignState(currentPlaylistIndex_, qint64(0), &WallpaperController::currentPlaylistIndexChanged);
    assignState(isPlaylistMode_, true, &WallpaperController::isPlaylistModeChanged);
    loadVideo(urls.front());
    schedulePlaylistTimer();
}

void WallpaperController::nextItem()
{
    if (!isPlaylistMode_ || playlist_.isEmpty())
        return;
    // Wraps around: with 3 items, index 2 advances to (2 + 1) % 3 = 0.
    const qint64 n = playlist_.size();
    playPlaylistItem((currentPlaylistIndex_ + 1) % n);
}

void WallpaperController::previousItem()
{
    if (!isPlaylistMode_ || playlist_.isEmpty())
        return;
    const qint64 n = playlist_.size();
    // Adding n first keeps the operand non-negative: with 3 items, index 0 goes to (0 + 3 - 1) % 3
    // = 2 rather than -1.
    playPlaylistItem((currentPlaylistIndex_ + n - 1) % n);
}

void WallpaperController::playPlaylistItem(qint64 index)
{
    // Out-of-range indices, and calls made outside playlist mode, are ignored. Each accepted jump
    // restarts the playlist timer.
    if (!isPlaylistMode_ || index < 0 || index >= playlist_.size())
        return;
    assignState(currentPlaylistIndex_, index, &WallpaperController::currentPlaylistIndexChanged);
    loadVideo(playlist_.at(index));
    schedulePlaylistTimer();
}

void WallpaperController::pause()
{
    // The user flag is added to whatever reasons are already set, so an earlier schedule or
    // battery pause stays recorded.
    if (!isActive_)
        return;
    setPauseReasons(pauseReasons_ | PauseReason::user);
    applyPlaybackSettings();
}

void WallpaperController::resume()
{
    // With nothing active, resume restarts the saved selection as a single video instead of
    // unpausing.
    if (!isActive_) {
        if (const auto url = restoreSelection())
            playSingle(*url);
        return;
    }
    PauseReasons reasons = pauseReasons_;
    // A video that finished without looping is rewound to zero on every renderer that has a player
    // before it continues.
    if (reasons.testFlag(PauseReason::finished)) {
        reasons.setFlag(PauseReason::finished, false);
        for (const auto& [id, renderer] : renderers_)
            if (renderer->slot)
                renderer->slot->player->seek(media::MediaTime::zero(), media::MediaTime::zero(),
                                             media::MediaTime::zero());
    }
    // Only the user, battery, low-power and schedule reasons are cleared here; any other flag
    // stays set.
    reasons &= ~(PauseReason::user | PauseReason::onBattery | PauseReason::lowPower | PauseReason::schedule);
    setPauseReasons(reasons);
    applyPlaybackSettings();
}

void WallpaperController::turnOff(bool clearSelection, double fade)
{
    // Bumping the generation makes player tasks still in flight drop their results, because
    // playerTask compares against this value when a result arrives.
    ++loadGeneration_;
    for (const auto& work : {rebuildWork_, screenChangeWork_})
        if (work)
            work->cancel();
    if (playlistTimer_)
        playlistTimer_->invalidate();
    playlistTimer_.reset();

    // The map is swapped out first, so renderers_ is already empty while the old renderers fade
    // out through retire. Renderers that are already closed are simply dropped.
    auto retired = std::exchange(renderers_, {});
    for (auto& [id, renderer] : retired)
        if (!renderer->closed)
            retire(renderer, fade);
    currentAsset_.reset();

    // Published as one change: with a load under way, an observer would otherwise see it loading but not active.
    std::vector<StateSignal> untold;
    stageState(currentVideoURL_, QString(), &WallpaperController::currentVideoURLChanged, untold);
    stageState(currentVideoName_, QStringLiteral("No Wallpaper"), &WallpaperController::currentVideoNameChanged, untold);
    stageState(currentTime_, 0.0, &WallpaperController::currentTimeChanged, untold);
    stageState(currentDuration_, 0.0, &WallpaperController::currentDurationChanged, untold);
    stageState(videoResolution_, QString(), &WallpaperController::videoResolutionChanged, untold);
    stageState(videoFrameRate_, 0.0, &WallpaperController::videoFrameRateChanged, untold);
    stageState(isActive_, false, &WallpaperController::isActiveChanged, untold);
    stageState(isLoading_, false, &WallpaperController::isLoadingChanged, untold);
    stageState(isPlaylistMode_, false, &WallpaperController::isPlaylistModeChanged, untold);
    stageState(playlist_, QStringList(), &WallpaperController::playlistChanged, untold);
    stageState(pauseReasons_, PauseReasons(), &WallpaperController::pauseReasonsChanged, untold);
    tell(untold);

    updateIdleTimer();
    updateClockTimer();
    restoreDesktopPictures();
    // The saved selection is erased only on request, so a plain turn-off still lets resume or
    // launch restore it.
    if (clearSelection)
        foundation_.defaults.remove(QString(selectionKey));
}

QString WallpaperController::statusText() const
{
    if (!isActive_)
        return isLoading_ ? QStringLiteral("Loading…") : QStringLiteral("No wallpaper active");
    if (!pauseReasons_)
        return QStringLiteral("Playing");
    // When several reasons are set, only the first in this order is shown: user plus schedule
    // reads "Paused". A set flag not listed here falls through to the generic "Paused".
    const std::pair<PauseReason, const char*> order[] = {
        {PauseReason::user, "Paused"},
        {PauseReason::schedule, "Paused by schedule"},
        {PauseReason::onBattery, "Paused on battery"},
        {PauseReason::lowPower, "Paused in Low Power Mode"},
        {PauseReason::finished, "Finished"},
    };
    for (const auto& [flag, text] : order)
        if (pauseReasons_.testFlag(flag))
            return QString::fromUtf8(text);
    return QStringLiteral("Paused");
}

bool WallpaperController::hasSavedSelection() const
{
    return foundation_.defaults.contains(QString(selectionKey));
}

void WallpaperController::seekToFraction(double fraction)
{
    // A fraction that is not a number would seek to a time that is not one either.
    if (!isActive_ || !(currentDuration_ > 0) || std::isnan(fraction))
        return;
    // Out-of-range fractions are clamped, so 1.5 on a 20 s video seeks to 20 s.
    fraction = std::clamp(fraction, 0.0, 1.0);
    const media::MediaTime time = media::MediaTime::fromSeconds(fraction * currentDuration_, 600);
    for (const auto& [id, renderer] : renderers_)
        if (renderer->slot)
            renderer->slot->player->seek(time, media::MediaTime::zero(), media::MediaTime::zero());
    // currentTime_ takes the target time at once, rather than waiting for the next progress poll.
    assignState(currentTime_, time.seconds(), &WallpaperController::currentTimeChanged);
    // Seeking a finished video clears the finished flag, so playback goes on from the new point.
    if (pauseReasons_.testFlag(PauseReason::finished)) {
        setPauseReasons(pauseReasons_ & ~PauseReasons(PauseReason::finished));
        applyPlaybackSettings();
    }
}

void WallpaperController::setProgressUpdates(bool on)
{
    // The old timer is always dropped first, so calling with true twice never leaves two timers
    // running.
    if (progressTimer_)
        progressTimer_->invalidate();
    progressTimer_.reset();
    if (!on)
        return;
    QPointer<WallpaperController> self(this);
    // The callback holds the controller through a QPointer, so a tick that comes after the
    // controller is destroyed does nothing.
    progressTimer_ = foundation_.scheduler.scheduleRepeating(0.5, 0.1, std::nullopt, [self] {
        if (self)
            self->updateProgress();
    });
    // One immediate update makes the time current without waiting for the first tick.
    updateProgress();
}

void WallpaperController::updateProgress()
{
    if (!isActive_)
        return;
    const auto primary = primaryRenderer();
    if (!primary)
        return;
    // A renderer without a player reports 0. A non-finite time is not published, so currentTime_
    // keeps its last value.
    const double seconds = primary->slot ? primary->slot->player->currentTime().seconds() : 0.0;
    if (std::isfinite(seconds))
        assignState(currentTime_, seconds, &WallpaperController::currentTimeChanged);
}

std::shared_ptr<WallpaperRenderer> WallpaperController::primaryRenderer() const
{
    // The renderer for the first listed screen is primary. If that screen has none, the first
    // renderer in map order is used, and null is returned only when there are no renderers at all.
    const auto screens = environment_.screens.screens();
    if (!screens.empty())
        if (const auto it = renderers_.find(screens.front().displayID); it != renderers_.end())
            return it->second;
    if (renderers_.empty())
        return nullptr;
    return renderers_.begin()->second;
}

bool WallpaperController::isPresetFile(const QString& url) const
{
    // A file counts as a preset only if it lies inside the bundle directory and its filename is a
    // known preset. A preset-named file anywhere else is saved by bookmark.
    return isPathInside(url, foundation_.locations.bundleDirectory()) &&
           environment_.presets.presetForFilename(QFileInfo(url).fileName()).has_value();
}

void WallpaperController::saveSelection(const QString& url)
{
    QJsonObject selection;
    if (isPresetFile(url)) {
        selection.insert(QStringLiteral("presetFilename"), QFileInfo(url).fileName());
    } else {
        // Bookmark sources are tried in turn: the library's stored bookmark for a known item, then
        // a new bookmark with the flag set to true, then one with false. If all of them fail, an
        // empty object is saved, and restoreSelection returns nothing for it.
        std::optional<QByteArray> bookmark;
        if (const auto index = environment_.library.index(url))
            bookmark = environment_.library.items().at(*index).bookmark;
        if (!bookmark)
            bookmark = foundation_.bookmarks.create(url, true);
        if (!bookmark)
            bookmark = foundation_.bookmarks.create(url, false);
        if (bookmark)
            selection.insert(QStringLiteral("bookmark"), json::fromBytes(*bookmark));
    }
    foundation_.defaults.setData(QString(selectionKey), json::compact(selection));
}

std::optional<QString> WallpaperController::restoreSelection()
{
    const auto data = foundation_.defaults.dataValue(QString(selectionKey));
    if (!data)
        return std::nullopt;
    const auto parsed = json::parse(*data);
    if (!parsed || !parsed->isObject())
        return std::nullopt;
    const QJsonObject object = parsed->toObject();
    const QJsonValue presetValue = object.value(QStringLiteral("presetFilename"));
    const QJsonValue bookmarkValue = object.value(QStringLiteral("bookmark"));
    const auto presetFilename = json::toString(presetValue);
    const auto bookmark = json::toBytes(bookmarkValue);
    // A field that is null is one without value, as a missing one; a field of another type makes the record
    // undecodable.
    const auto present = [](const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); };
    // A field that is present but does not convert rejects the whole record; the code does not
    // fall back to the other field.
    if ((present(presetValue) && !presetFilename) || (present(bookmarkValue) && !bookmark))
        return std::nullopt;
    // A preset name takes priority over a bookmark. An unknown preset yields nothing, even when a
    // bookmark is stored as well.
    if (presetFilename) {
        const auto preset = environment_.presets.presetForFilename(*presetFilename);
        return preset ? preset->url(foundation_.locations) : std::nullopt;
    }
    if (bookmark) {
        if (const auto resolved = environment_.library.resolveBookmark(*bookmark))
            return resolved->url;
    }
    return std::nullopt;
}

} // namespace dp
