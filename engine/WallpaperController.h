#pragma once

#include "engine/ControllerEnvironment.h"
#include "engine/EffectParams.h"
#include "engine/MoodPreset.h"
#include "engine/OverlayLook.h"
#include "engine/PauseReason.h"
#include "engine/PlaybackSpeed.h"
#include "engine/VideoFitMode.h"
#include "engine/WallpaperControllerSettings.h"
#include "platform/foundation/Foundation.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace dp {

// How a setting's value is passed and given back: numbers and Booleans by value, strings by reference.
template <typename T>
using SettingArg = std::conditional_t<std::is_arithmetic_v<T>, T, const T&>;

// The parts of the class that each setting of DRIFTPANE_CONTROLLER_SETTINGS makes.
#define DRIFTPANE_SETTING_PROPERTY(Type, name, setter, key, fallback, when, followUp)                                 \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)
#define DRIFTPANE_SETTING_ACCESSORS(Type, name, setter, key, fallback, when, followUp)                                \
    SettingArg<Type> name() const { return name##_; }                                                                 \
    void setter(SettingArg<Type> value);
#define DRIFTPANE_SETTING_SIGNAL(Type, name, setter, key, fallback, when, followUp) void name##Changed();
#define DRIFTPANE_SETTING_FIELD(Type, name, setter, key, fallback, when, followUp) Type name##_{};

// The engine's single controller: every playback and look setting, the playback state the interface shows, and
// the operations the rest of the program calls. Main thread only. Its concerns live in separate files:
// settings, playback operations, automation timers, the load pipeline and the coordination of the renderers.
class WallpaperController : public QObject {
    Q_OBJECT

    // Playback state (not persisted).
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(dp::PauseReasons pauseReasons READ pauseReasons NOTIFY pauseReasonsChanged)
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
    // Derived from the state above, each told only when it changes.
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)

    // Settings, stored in the user defaults.
    DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_SETTING_PROPERTY)

public:
    static constexpr QLatin1StringView selectionKey{"driftpane_current_selection_v3"};
    // The formats the load pipeline names when a file can't be played.
    static const QString supportedFormatsText;

    explicit WallpaperController(ControllerEnvironment environment, QObject* parent = nullptr);
    ~WallpaperController() override;

    // --- playback state
    bool isActive() const { return isActive_; }
    PauseReasons pauseReasons() const { return pauseReasons_; }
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
    // Active and held by nothing: the one rule every play/pause symbol and playing indicator follows.
    bool isRunning() const { return isActive_ && !pauseReasons_; }

    // --- settings: a getter and a setter each (the list is in engine/WallpaperControllerSettings.h)
    DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_SETTING_ACCESSORS)

    // Computed views of two settings: an unknown raw value reads as fill / normal.
    VideoFitMode videoFitMode() const;
    void setVideoFitMode(VideoFitMode mode);
    PlaybackSpeed playbackSpeed() const;
    void setPlaybackSpeed(PlaybackSpeed speed);

    // Every setting back to its default, the look applied once at the end.
    Q_INVOKABLE void resetAllSettings();
    // The mood whose look equals the current look settings, if any.
    std::optional<MoodPreset> matchingMood() const;
    // Sets the seven look settings of a mood and applies the look once, animated.
    void applyMood(MoodPreset mood);
    bool suppressLook() const { return suppressLook_; }

    // --- playback operations (the ones the interface calls are invokable from QML)
    // Puts the user's desktop pictures back, or plays the saved selection again. A launch that names videos of its
    // own (`videosNamed`) plays those instead: the saved selection is then not loaded at all.
    void handleLaunch(bool videosNamed = false);
    // Tells the user, on the banner, what couldn't be read at start (the settings file, or the library stored in it)
    // and where its old copy was kept; nothing when everything was read. Called once the launch's loads have begun,
    // since a load clears the message.
    void tellUnreadableSettings();
    Q_INVOKABLE void playSingle(const QString& url);
    Q_INVOKABLE void playPlaylist(QStringList urls);
    Q_INVOKABLE void nextItem();
    Q_INVOKABLE void previousItem();
    Q_INVOKABLE void playPlaylistItem(qint64 index);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void turnOff(bool clearSelection, double fade);
    QString statusText() const;
    Q_INVOKABLE bool hasSavedSelection() const;
    Q_INVOKABLE void seekToFraction(double fraction);
    Q_INVOKABLE void setProgressUpdates(bool on);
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
    const std::shared_ptr<EffectBox>& effectBox() const { return effectBox_; }

    // --- automation
    void debounceScreenChange();
    void handleSystemResume();

    // --- operations the settings follow up with (their bodies belong to the coordination and automation code);
    // virtual so that a test can record which of them a set runs, even when running it changes nothing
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
    void isRunningChanged();
    void statusTextChanged();
    // A screen's wallpaper window shows its first picture of a video.
    void wallpaperShown();

    DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_SETTING_SIGNAL)

protected:
    // Stores a value, tells observers only when it changed, and writes it to the user defaults either way.
    // Gives whether it changed.
    template <typename T>
    bool storeSetting(T& field, const T& value, const QString& key, void (WallpaperController::*notify)());
    // Sets an observable state field, telling observers only when it changed.
    template <typename T>
    bool assignState(T& field, const T& value, void (WallpaperController::*notify)());
    // For a step that changes several state fields at once: each is set first, its signal kept in `untold` when it
    // changed, and `tell` then sends them all, so that no observer sees some fields changed and others not yet.
    using StateSignal = void (WallpaperController::*)();
    template <typename T>
    void stageState(T& field, const T& value, StateSignal notify, std::vector<StateSignal>& untold);
    void tell(const std::vector<StateSignal>& untold);
    void setPauseReasons(PauseReasons reasons);
    void setPlaylistState(QStringList playlist, bool playlistMode);

    void readSettings();
    // Tells the observers of the derived state (isRunning, statusText) what changed.
    void refreshDerivedState();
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
    void prepareToPlay(media::Asset& asset) const;
    void applyLoadedAsset(const QString& url, const QString& name, qint64 generation,
                          const std::shared_ptr<media::Asset>& asset, const media::PlayableAndDuration& basics,
                          const media::VideoTrackInfo& track);

    ControllerEnvironment environment_;
    Foundation& foundation_;

    bool isActive_ = false;
    PauseReasons pauseReasons_;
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
    bool lastRunning_ = false;
    QString lastStatusText_;

    DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_SETTING_FIELD)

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

#undef DRIFTPANE_SETTING_PROPERTY
#undef DRIFTPANE_SETTING_ACCESSORS
#undef DRIFTPANE_SETTING_SIGNAL
#undef DRIFTPANE_SETTING_FIELD
