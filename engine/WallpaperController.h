#pragma once

#include "engine/ControllerEnvironment.h"
#include "engine/EffectParams.h"
#include "engine/MoodPreset.h"
#include "engine/OverlayLook.h"
#include "engine/PauseReason.h"
#include "engine/PlaybackSpeed.h"
#include "engine/VideoFitMode.h"
#include "platform/foundation/Foundation.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace dp {

// The engine's single controller: every playback and look setting, the playback state the interface shows, and
// the operations the rest of the program calls. Main thread only. Its concerns live in separate files:
// settings, playback operations, automation timers, the load pipeline and the coordination of the renderers.
class WallpaperController : public QObject {
    Q_OBJECT

    // Playback state (not persisted).
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(dp::PauseReason pauseReasons READ pauseReasons NOTIFY pauseReasonsChanged)
    Q_PROPERTY(QString currentVideoName READ currentVideoName NOTIFY currentVideoNameChanged)
    Q_PROPERTY(QString currentVideoURL READ currentVideoURL NOTIFY currentVideoURLChanged)
    Q_PROPERTY(double currentDuration READ currentDuration NOTIFY currentDurationChanged)
    Q_PROPERTY(QString videoResolution READ videoResolution NOTIFY videoResolutionChanged)
    Q_PROPERTY(double videoFrameRate READ videoFrameRate NOTIFY videoFrameRateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(QString lastError READ lastError WRITE setLastError NOTIFY lastErrorChanged)
    Q_PROPERTY(QStringList playlist READ playlist NOTIFY playlistChanged)
    Q_PROPERTY(qint64 currentPlaylistIndex READ currentPlaylistIndex NOTIFY currentPlaylistIndexChanged)
    Q_PROPERTY(bool isPlaylistMode READ isPlaylistMode NOTIFY isPlaylistModeChanged)

    // Settings, stored in the user defaults.
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ isMuted WRITE setIsMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool restoreOnLaunch READ restoreOnLaunch WRITE setRestoreOnLaunch NOTIFY restoreOnLaunchChanged)
    Q_PROPERTY(bool loopPlayback READ loopPlayback WRITE setLoopPlayback NOTIFY loopPlaybackChanged)
    Q_PROPERTY(double fpsLimit READ fpsLimit WRITE setFpsLimit NOTIFY fpsLimitChanged)
    Q_PROPERTY(bool pauseOnBattery READ pauseOnBattery WRITE setPauseOnBattery NOTIFY pauseOnBatteryChanged)
    Q_PROPERTY(bool pauseOnLowPower READ pauseOnLowPower WRITE setPauseOnLowPower NOTIFY pauseOnLowPowerChanged)
    Q_PROPERTY(bool pauseWhenHidden READ pauseWhenHidden WRITE setPauseWhenHidden NOTIFY pauseWhenHiddenChanged)
    Q_PROPERTY(bool applyAllDisplays READ applyAllDisplays WRITE setApplyAllDisplays NOTIFY applyAllDisplaysChanged)
    Q_PROPERTY(QString videoFitModeRaw READ videoFitModeRaw WRITE setVideoFitModeRaw NOTIFY videoFitModeRawChanged)
    Q_PROPERTY(double playbackSpeedRaw READ playbackSpeedRaw WRITE setPlaybackSpeedRaw NOTIFY playbackSpeedRawChanged)
    Q_PROPERTY(double wallpaperBrightness READ wallpaperBrightness WRITE setWallpaperBrightness NOTIFY wallpaperBrightnessChanged)
    Q_PROPERTY(double wallpaperOpacity READ wallpaperOpacity WRITE setWallpaperOpacity NOTIFY wallpaperOpacityChanged)
    Q_PROPERTY(double blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY saturationChanged)
    Q_PROPERTY(double vignetteAmount READ vignetteAmount WRITE setVignetteAmount NOTIFY vignetteAmountChanged)
    Q_PROPERTY(double grainAmount READ grainAmount WRITE setGrainAmount NOTIFY grainAmountChanged)
    Q_PROPERTY(QString tintColorHex READ tintColorHex WRITE setTintColorHex NOTIFY tintColorHexChanged)
    Q_PROPERTY(double tintIntensity READ tintIntensity WRITE setTintIntensity NOTIFY tintIntensityChanged)
    Q_PROPERTY(bool idleDim READ idleDim WRITE setIdleDim NOTIFY idleDimChanged)
    Q_PROPERTY(double idleDimDelay READ idleDimDelay WRITE setIdleDimDelay NOTIFY idleDimDelayChanged)
    Q_PROPERTY(bool smoothTransitions READ smoothTransitions WRITE setSmoothTransitions NOTIFY smoothTransitionsChanged)
    Q_PROPERTY(bool showOverlayClock READ showOverlayClock WRITE setShowOverlayClock NOTIFY showOverlayClockChanged)
    Q_PROPERTY(bool matchLockScreen READ matchLockScreen WRITE setMatchLockScreen NOTIFY matchLockScreenChanged)
    Q_PROPERTY(double playlistIntervalMinutes READ playlistIntervalMinutes WRITE setPlaylistIntervalMinutes NOTIFY playlistIntervalMinutesChanged)
    Q_PROPERTY(bool shufflePlaylist READ shufflePlaylist WRITE setShufflePlaylist NOTIFY shufflePlaylistChanged)
    Q_PROPERTY(bool scheduleEnabled READ scheduleEnabled WRITE setScheduleEnabled NOTIFY scheduleEnabledChanged)
    Q_PROPERTY(qint64 scheduleStartHour READ scheduleStartHour WRITE setScheduleStartHour NOTIFY scheduleStartHourChanged)
    Q_PROPERTY(qint64 scheduleEndHour READ scheduleEndHour WRITE setScheduleEndHour NOTIFY scheduleEndHourChanged)

public:
    static constexpr QLatin1StringView selectionKey{"driftpane_current_selection_v3"};
    // The formats the load pipeline names when a file can't be played.
    static const QString supportedFormatsText;

    explicit WallpaperController(ControllerEnvironment environment, QObject* parent = nullptr);
    ~WallpaperController() override;

    // --- playback state
    bool isActive() const { return isActive_; }
    PauseReason pauseReasons() const { return pauseReasons_; }
    const QString& currentVideoName() const { return currentVideoName_; }
    // The current video's file path; empty when there is none.
    const QString& currentVideoURL() const { return currentVideoURL_; }
    double currentDuration() const { return currentDuration_; }
    const QString& videoResolution() const { return videoResolution_; }
    double videoFrameRate() const { return videoFrameRate_; }
    bool isLoading() const { return isLoading_; }
    double currentTime() const { return currentTime_; }
    // The last message for the user; empty when there is none.
    const QString& lastError() const { return lastError_; }
    void setLastError(const QString& message);
    const QStringList& playlist() const { return playlist_; }
    qint64 currentPlaylistIndex() const { return currentPlaylistIndex_; }
    bool isPlaylistMode() const { return isPlaylistMode_; }

    // --- settings
    double volume() const { return volume_; }
    bool isMuted() const { return isMuted_; }
    bool restoreOnLaunch() const { return restoreOnLaunch_; }
    bool loopPlayback() const { return loopPlayback_; }
    double fpsLimit() const { return fpsLimit_; }
    bool pauseOnBattery() const { return pauseOnBattery_; }
    bool pauseOnLowPower() const { return pauseOnLowPower_; }
    bool pauseWhenHidden() const { return pauseWhenHidden_; }
    bool applyAllDisplays() const { return applyAllDisplays_; }
    const QString& videoFitModeRaw() const { return videoFitModeRaw_; }
    double playbackSpeedRaw() const { return playbackSpeedRaw_; }
    double wallpaperBrightness() const { return wallpaperBrightness_; }
    double wallpaperOpacity() const { return wallpaperOpacity_; }
    double blurRadius() const { return blurRadius_; }
    double saturation() const { return saturation_; }
    double vignetteAmount() const { return vignetteAmount_; }
    double grainAmount() const { return grainAmount_; }
    const QString& tintColorHex() const { return tintColorHex_; }
    double tintIntensity() const { return tintIntensity_; }
    bool idleDim() const { return idleDim_; }
    double idleDimDelay() const { return idleDimDelay_; }
    bool smoothTransitions() const { return smoothTransitions_; }
    bool showOverlayClock() const { return showOverlayClock_; }
    bool matchLockScreen() const { return matchLockScreen_; }
    double playlistIntervalMinutes() const { return playlistIntervalMinutes_; }
    bool shufflePlaylist() const { return shufflePlaylist_; }
    bool scheduleEnabled() const { return scheduleEnabled_; }
    qint64 scheduleStartHour() const { return scheduleStartHour_; }
    qint64 scheduleEndHour() const { return scheduleEndHour_; }

    void setVolume(double value);
    void setIsMuted(bool value);
    void setRestoreOnLaunch(bool value);
    void setLoopPlayback(bool value);
    void setFpsLimit(double value);
    void setPauseOnBattery(bool value);
    void setPauseOnLowPower(bool value);
    void setPauseWhenHidden(bool value);
    void setApplyAllDisplays(bool value);
    void setVideoFitModeRaw(const QString& value);
    void setPlaybackSpeedRaw(double value);
    void setWallpaperBrightness(double value);
    void setWallpaperOpacity(double value);
    void setBlurRadius(double value);
    void setSaturation(double value);
    void setVignetteAmount(double value);
    void setGrainAmount(double value);
    void setTintColorHex(const QString& value);
    void setTintIntensity(double value);
    void setIdleDim(bool value);
    void setIdleDimDelay(double value);
    void setSmoothTransitions(bool value);
    void setShowOverlayClock(bool value);
    void setMatchLockScreen(bool value);
    void setPlaylistIntervalMinutes(double value);
    void setShufflePlaylist(bool value);
    void setScheduleEnabled(bool value);
    void setScheduleStartHour(qint64 value);
    void setScheduleEndHour(qint64 value);

    // Computed views of two settings: an unknown raw value reads as fill / normal.
    VideoFitMode videoFitMode() const;
    void setVideoFitMode(VideoFitMode mode);
    PlaybackSpeed playbackSpeed() const;
    void setPlaybackSpeed(PlaybackSpeed speed);

    // Every setting back to its default, the look applied once at the end.
    void resetAllSettings();
    // The mood whose look equals the current look settings, if any.
    std::optional<MoodPreset> matchingMood() const;
    // Sets the seven look settings of a mood and applies the look once, animated.
    void applyMood(MoodPreset mood);
    bool suppressLook() const { return suppressLook_; }

    // --- playback operations
    // Puts the user's desktop pictures back, or plays the saved selection again.
    void handleLaunch();
    void playSingle(const QString& url);
    void playPlaylist(QStringList urls);
    void nextItem();
    void previousItem();
    void playPlaylistItem(qint64 index);
    void pause();
    void resume();
    void turnOff(bool clearSelection, double fade);
    QString statusText() const;
    bool hasSavedSelection() const;
    void seekToFraction(double fraction);
    void setProgressUpdates(bool on);
    void updateProgress();
    std::shared_ptr<WallpaperRenderer> primaryRenderer() const;
    void saveSelection(const QString& url);
    std::optional<QString> restoreSelection();

    // --- load pipeline
    void loadVideo(const QString& url);
    void handlePlaybackFailure(const QString& message, const QString& url);

    // --- renderers
    std::vector<ScreenInfo> targetScreens() const;
    std::shared_ptr<WallpaperRenderer> makeRenderer(const ScreenInfo& screen);
    void configure(WallpaperRenderer& renderer);
    OverlayLook overlayLook() const;
    EffectParams effectParams() const;
    void reloadPlayers(std::optional<media::MediaTime> referenceTime, bool fromStart, double crossfade);
    void startPlayback(const std::shared_ptr<WallpaperRenderer>& renderer, std::optional<media::MediaTime> referenceTime,
                       bool fromStart, double crossfade);
    void rebuildPlayersKeepingTime();
    void recoverFailedPlayers();
    void screenParametersChanged();
    void rendererDidFail(const QString& message);
    void rendererDidPlayToEnd();
    // Another program's desktop hides a renderer's window: the user is told once per run which program it is.
    void desktopDrawnOverRenderer(const QString& program);
    void playlistTimerFired();
    void scheduleTimerFired();
    void idleTimerFired();
    void clockTimerFired();
    const std::map<quint32, std::shared_ptr<WallpaperRenderer>>& renderers() const { return renderers_; }
    bool compositionActive() const { return compositionActive_; }
    qint64 loadGeneration() const { return loadGeneration_; }
    const std::shared_ptr<EffectBox>& effectBox() const { return effectBox_; }

    // --- automation
    void debounceScreenChange();
    void handleSystemResume();

    // --- operations the settings follow up with (their bodies belong to the coordination and automation code)
    virtual void applyPlaybackSettings();
    virtual void applyLook(bool animated);
    virtual void syncRenderers(bool startNew);
    virtual void scheduleRebuild();
    virtual void evaluateSystemPause();
    virtual void evaluateSchedule();
    virtual void updateIdleTimer();
    virtual void updateClockTimer();
    virtual void updateScheduleTimer();
    virtual void schedulePlaylistTimer();
    virtual void updateLockScreenStill();
    // The gravity of the current fit mode to every renderer and its current player layer.
    virtual void applyVideoGravityToRenderers();
    // showsClock, the clock's visibility and its text on every renderer.
    virtual void applyClockVisibilityToRenderers();
    // Puts the user's own desktop pictures back.
    virtual void restoreDesktopPictures();

signals:
    void isActiveChanged();
    void pauseReasonsChanged();
    void currentVideoNameChanged();
    void currentVideoURLChanged();
    void currentDurationChanged();
    void videoResolutionChanged();
    void videoFrameRateChanged();
    void isLoadingChanged();
    void currentTimeChanged();
    void lastErrorChanged();
    void playlistChanged();
    void currentPlaylistIndexChanged();
    void isPlaylistModeChanged();

    void volumeChanged();
    void isMutedChanged();
    void restoreOnLaunchChanged();
    void loopPlaybackChanged();
    void fpsLimitChanged();
    void pauseOnBatteryChanged();
    void pauseOnLowPowerChanged();
    void pauseWhenHiddenChanged();
    void applyAllDisplaysChanged();
    void videoFitModeRawChanged();
    void playbackSpeedRawChanged();
    void wallpaperBrightnessChanged();
    void wallpaperOpacityChanged();
    void blurRadiusChanged();
    void saturationChanged();
    void vignetteAmountChanged();
    void grainAmountChanged();
    void tintColorHexChanged();
    void tintIntensityChanged();
    void idleDimChanged();
    void idleDimDelayChanged();
    void smoothTransitionsChanged();
    void showOverlayClockChanged();
    void matchLockScreenChanged();
    void playlistIntervalMinutesChanged();
    void shufflePlaylistChanged();
    void scheduleEnabledChanged();
    void scheduleStartHourChanged();
    void scheduleEndHourChanged();

protected:
    // Stores a value, tells observers only when it changed, and writes it to the user defaults either way.
    // Gives whether it changed.
    template <typename T>
    bool storeSetting(T& field, const T& value, const QString& key, void (WallpaperController::*notify)());
    // Sets an observable state field, telling observers only when it changed.
    template <typename T>
    bool assignState(T& field, const T& value, void (WallpaperController::*notify)());
    void setPauseReasons(PauseReason reasons);
    void setPlaylistState(QStringList playlist, bool playlistMode);

    void readSettings();
    // The reference time of the primary renderer: its current player's time, zero without a slot, none without
    // a primary renderer.
    std::optional<media::MediaTime> referenceTime() const;
    void playerTask(const std::shared_ptr<WallpaperRenderer>& renderer, std::optional<media::MediaTime> time,
                    bool fromStart, double crossfade);
    void retire(const std::shared_ptr<WallpaperRenderer>& renderer, double fade);
    void setIdleDimmed(WallpaperRenderer& renderer, bool dimmed);
    QString displayName(const QString& url) const;
    bool isPresetFile(const QString& url) const;
    void failLoad(const QString& url, const QString& name, qint64 generation);
    void applyLoadedAsset(const QString& url, const QString& name, qint64 generation,
                          const std::shared_ptr<media::Asset>& asset, const media::PlayableAndDuration& basics,
                          const media::VideoTrackInfo& track);

    ControllerEnvironment environment_;
    Foundation& foundation_;

    bool isActive_ = false;
    PauseReason pauseReasons_;
    QString currentVideoName_ = QStringLiteral("No Wallpaper");
    QString currentVideoURL_;
    double currentDuration_ = 0;
    QString videoResolution_;
    double videoFrameRate_ = 0;
    bool isLoading_ = false;
    double currentTime_ = 0;
    QString lastError_;
    QStringList playlist_;
    qint64 currentPlaylistIndex_ = 0;
    bool isPlaylistMode_ = false;

    double volume_ = 0;
    bool isMuted_ = false;
    bool restoreOnLaunch_ = false;
    bool loopPlayback_ = false;
    double fpsLimit_ = 0;
    bool pauseOnBattery_ = false;
    bool pauseOnLowPower_ = false;
    bool pauseWhenHidden_ = false;
    bool applyAllDisplays_ = false;
    QString videoFitModeRaw_;
    double playbackSpeedRaw_ = 0;
    double wallpaperBrightness_ = 0;
    double wallpaperOpacity_ = 0;
    double blurRadius_ = 0;
    double saturation_ = 0;
    double vignetteAmount_ = 0;
    double grainAmount_ = 0;
    QString tintColorHex_;
    double tintIntensity_ = 0;
    bool idleDim_ = false;
    double idleDimDelay_ = 0;
    bool smoothTransitions_ = false;
    bool showOverlayClock_ = false;
    bool matchLockScreen_ = false;
    double playlistIntervalMinutes_ = 0;
    bool shufflePlaylist_ = false;
    bool scheduleEnabled_ = false;
    qint64 scheduleStartHour_ = 0;
    qint64 scheduleEndHour_ = 0;

    bool suppressLook_ = false;

    std::map<quint32, std::shared_ptr<WallpaperRenderer>> renderers_;
    // Renderers turned off with a fade, kept until it has ended.
    std::vector<std::shared_ptr<WallpaperRenderer>> fadingRenderers_;
    std::shared_ptr<media::Asset> currentAsset_;
    std::shared_ptr<EffectBox> effectBox_ = std::make_shared<EffectBox>();
    bool compositionActive_ = false;
    bool toldOfDesktopDrawnOver_ = false;
    qint64 loadGeneration_ = 0;
    std::shared_ptr<RepeatingTimer> playlistTimer_;
    std::shared_ptr<RepeatingTimer> scheduleTimer_;
    std::shared_ptr<RepeatingTimer> idleTimer_;
    std::shared_ptr<RepeatingTimer> clockTimer_;
    std::shared_ptr<RepeatingTimer> progressTimer_;
    std::shared_ptr<DelayedWork> screenChangeWork_;
    std::shared_ptr<DelayedWork> rebuildWork_;
};

} // namespace dp
