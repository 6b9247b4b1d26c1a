#include "engine/WallpaperControllerInternal.h"

namespace dp {
namespace keys {
const QString volume = QStringLiteral("wallpaperVolume");
const QString isMuted = QStringLiteral("isMuted");
const QString restoreOnLaunch = QStringLiteral("restoreOnLaunch");
const QString loopPlayback = QStringLiteral("loopPlayback");
const QString fpsLimit = QStringLiteral("fpsLimit");
const QString pauseOnBattery = QStringLiteral("pauseOnBattery");
const QString pauseOnLowPower = QStringLiteral("pauseOnLowPower");
const QString pauseWhenHidden = QStringLiteral("pauseWhenHidden");
const QString applyAllDisplays = QStringLiteral("applyAllDisplays");
const QString videoFitMode = QStringLiteral("videoFitMode");
const QString playbackSpeedRaw = QStringLiteral("playbackSpeedRaw");
const QString wallpaperBrightness = QStringLiteral("wallpaperBrightness");
const QString wallpaperOpacity = QStringLiteral("wallpaperOpacity");
const QString blurAmount = QStringLiteral("blurAmount");
const QString saturation = QStringLiteral("saturation");
const QString vignetteAmount = QStringLiteral("vignetteAmount");
const QString grainAmount = QStringLiteral("grainAmount");
const QString tintColorHex = QStringLiteral("tintColorHex");
const QString tintIntensity = QStringLiteral("tintIntensity");
const QString idleDim = QStringLiteral("idleDim");
const QString idleDimDelay = QStringLiteral("idleDimDelay");
const QString smoothTransitions = QStringLiteral("smoothTransitions");
const QString showOverlayClock = QStringLiteral("showOverlayClock");
const QString matchLockScreen = QStringLiteral("matchLockScreen");
const QString playlistIntervalMinutes = QStringLiteral("playlistIntervalMinutes");
const QString shufflePlaylist = QStringLiteral("shufflePlaylist");
const QString scheduleEnabled = QStringLiteral("scheduleEnabled");
const QString scheduleStartHour = QStringLiteral("scheduleStartHour");
const QString scheduleEndHour = QStringLiteral("scheduleEndHour");
} // namespace keys

namespace defaults {
constexpr double volume = 0.5;
constexpr bool isMuted = true;
constexpr bool restoreOnLaunch = true;
constexpr bool loopPlayback = true;
constexpr double fpsLimit = 0;
constexpr bool pauseOnBattery = false;
constexpr bool pauseOnLowPower = true;
constexpr bool pauseWhenHidden = true;
constexpr bool applyAllDisplays = true;
const QString videoFitMode = QStringLiteral("Fill Screen");
constexpr double playbackSpeedRaw = 1.0;
constexpr double wallpaperBrightness = 1.0;
constexpr double wallpaperOpacity = 1.0;
constexpr double blurRadius = 0;
constexpr double saturation = 1.0;
constexpr double vignetteAmount = 0;
constexpr double grainAmount = 0;
const QString tintColorHex = QStringLiteral("#000000");
constexpr double tintIntensity = 0;
constexpr bool idleDim = false;
constexpr double idleDimDelay = 60;
constexpr bool smoothTransitions = true;
constexpr bool showOverlayClock = false;
constexpr bool matchLockScreen = false;
constexpr double playlistIntervalMinutes = 30;
constexpr bool shufflePlaylist = false;
constexpr bool scheduleEnabled = false;
constexpr qint64 scheduleStartHour = 9;
constexpr qint64 scheduleEndHour = 22;
} // namespace defaults

void WallpaperController::readSettings()
{
    const UserDefaults& d = foundation_.defaults;
    volume_ = d.doubleValue(keys::volume).value_or(defaults::volume);
    isMuted_ = d.boolValue(keys::isMuted).value_or(defaults::isMuted);
    restoreOnLaunch_ = d.boolValue(keys::restoreOnLaunch).value_or(defaults::restoreOnLaunch);
    loopPlayback_ = d.boolValue(keys::loopPlayback).value_or(defaults::loopPlayback);
    fpsLimit_ = d.doubleValue(keys::fpsLimit).value_or(defaults::fpsLimit);
    pauseOnBattery_ = d.boolValue(keys::pauseOnBattery).value_or(defaults::pauseOnBattery);
    pauseOnLowPower_ = d.boolValue(keys::pauseOnLowPower).value_or(defaults::pauseOnLowPower);
    pauseWhenHidden_ = d.boolValue(keys::pauseWhenHidden).value_or(defaults::pauseWhenHidden);
    applyAllDisplays_ = d.boolValue(keys::applyAllDisplays).value_or(defaults::applyAllDisplays);
    videoFitModeRaw_ = d.stringValue(keys::videoFitMode).value_or(defaults::videoFitMode);
    playbackSpeedRaw_ = d.doubleValue(keys::playbackSpeedRaw).value_or(defaults::playbackSpeedRaw);
    wallpaperBrightness_ = d.doubleValue(keys::wallpaperBrightness).value_or(defaults::wallpaperBrightness);
    wallpaperOpacity_ = d.doubleValue(keys::wallpaperOpacity).value_or(defaults::wallpaperOpacity);
    blurRadius_ = d.doubleValue(keys::blurAmount).value_or(defaults::blurRadius);
    saturation_ = d.doubleValue(keys::saturation).value_or(defaults::saturation);
    vignetteAmount_ = d.doubleValue(keys::vignetteAmount).value_or(defaults::vignetteAmount);
    grainAmount_ = d.doubleValue(keys::grainAmount).value_or(defaults::grainAmount);
    tintColorHex_ = d.stringValue(keys::tintColorHex).value_or(defaults::tintColorHex);
    tintIntensity_ = d.doubleValue(keys::tintIntensity).value_or(defaults::tintIntensity);
    idleDim_ = d.boolValue(keys::idleDim).value_or(defaults::idleDim);
    idleDimDelay_ = d.doubleValue(keys::idleDimDelay).value_or(defaults::idleDimDelay);
    smoothTransitions_ = d.boolValue(keys::smoothTransitions).value_or(defaults::smoothTransitions);
    showOverlayClock_ = d.boolValue(keys::showOverlayClock).value_or(defaults::showOverlayClock);
    matchLockScreen_ = d.boolValue(keys::matchLockScreen).value_or(defaults::matchLockScreen);
    playlistIntervalMinutes_ = d.doubleValue(keys::playlistIntervalMinutes).value_or(defaults::playlistIntervalMinutes);
    shufflePlaylist_ = d.boolValue(keys::shufflePlaylist).value_or(defaults::shufflePlaylist);
    scheduleEnabled_ = d.boolValue(keys::scheduleEnabled).value_or(defaults::scheduleEnabled);
    scheduleStartHour_ = d.integerValue(keys::scheduleStartHour).value_or(defaults::scheduleStartHour);
    scheduleEndHour_ = d.integerValue(keys::scheduleEndHour).value_or(defaults::scheduleEndHour);
}

void WallpaperController::setVolume(double value)
{
    storeSetting(volume_, value, keys::volume, &WallpaperController::volumeChanged);
    applyPlaybackSettings();
}

void WallpaperController::setIsMuted(bool value)
{
    storeSetting(isMuted_, value, keys::isMuted, &WallpaperController::isMutedChanged);
    applyPlaybackSettings();
}

void WallpaperController::setRestoreOnLaunch(bool value)
{
    storeSetting(restoreOnLaunch_, value, keys::restoreOnLaunch, &WallpaperController::restoreOnLaunchChanged);
}

void WallpaperController::setLoopPlayback(bool value)
{
    if (!storeSetting(loopPlayback_, value, keys::loopPlayback, &WallpaperController::loopPlaybackChanged))
        return;
    setPauseReasons(pauseReasons_ & ~PauseReasons(PauseReason::finished));
    scheduleRebuild();
}

void WallpaperController::setFpsLimit(double value)
{
    if (storeSetting(fpsLimit_, value, keys::fpsLimit, &WallpaperController::fpsLimitChanged))
        scheduleRebuild();
}

void WallpaperController::setPauseOnBattery(bool value)
{
    storeSetting(pauseOnBattery_, value, keys::pauseOnBattery, &WallpaperController::pauseOnBatteryChanged);
    evaluateSystemPause();
}

void WallpaperController::setPauseOnLowPower(bool value)
{
    storeSetting(pauseOnLowPower_, value, keys::pauseOnLowPower, &WallpaperController::pauseOnLowPowerChanged);
    evaluateSystemPause();
}

void WallpaperController::setPauseWhenHidden(bool value)
{
    storeSetting(pauseWhenHidden_, value, keys::pauseWhenHidden, &WallpaperController::pauseWhenHiddenChanged);
    applyPlaybackSettings();
}

void WallpaperController::setApplyAllDisplays(bool value)
{
    if (storeSetting(applyAllDisplays_, value, keys::applyAllDisplays, &WallpaperController::applyAllDisplaysChanged))
        syncRenderers(true);
}

void WallpaperController::setVideoFitModeRaw(const QString& value)
{
    storeSetting(videoFitModeRaw_, value, keys::videoFitMode, &WallpaperController::videoFitModeRawChanged);
    applyVideoGravityToRenderers();
}

void WallpaperController::setPlaybackSpeedRaw(double value)
{
    storeSetting(playbackSpeedRaw_, value, keys::playbackSpeedRaw, &WallpaperController::playbackSpeedRawChanged);
    applyPlaybackSettings();
}

void WallpaperController::setWallpaperBrightness(double value)
{
    storeSetting(wallpaperBrightness_, value, keys::wallpaperBrightness,
                 &WallpaperController::wallpaperBrightnessChanged);
    applyLook(false);
}

void WallpaperController::setWallpaperOpacity(double value)
{
    storeSetting(wallpaperOpacity_, value, keys::wallpaperOpacity, &WallpaperController::wallpaperOpacityChanged);
    applyLook(false);
}

void WallpaperController::setBlurRadius(double value)
{
    storeSetting(blurRadius_, value, keys::blurAmount, &WallpaperController::blurRadiusChanged);
    applyLook(false);
}

void WallpaperController::setSaturation(double value)
{
    storeSetting(saturation_, value, keys::saturation, &WallpaperController::saturationChanged);
    applyLook(false);
}

void WallpaperController::setVignetteAmount(double value)
{
    storeSetting(vignetteAmount_, value, keys::vignetteAmount, &WallpaperController::vignetteAmountChanged);
    applyLook(false);
}

void WallpaperController::setGrainAmount(double value)
{
    storeSetting(grainAmount_, value, keys::grainAmount, &WallpaperController::grainAmountChanged);
    applyLook(false);
}

void WallpaperController::setTintColorHex(const QString& value)
{
    storeSetting(tintColorHex_, value, keys::tintColorHex, &WallpaperController::tintColorHexChanged);
    applyLook(false);
}

void WallpaperController::setTintIntensity(double value)
{
    storeSetting(tintIntensity_, value, keys::tintIntensity, &WallpaperController::tintIntensityChanged);
    applyLook(false);
}

void WallpaperController::setIdleDim(bool value)
{
    storeSetting(idleDim_, value, keys::idleDim, &WallpaperController::idleDimChanged);
    updateIdleTimer();
}

void WallpaperController::setIdleDimDelay(double value)
{
    storeSetting(idleDimDelay_, value, keys::idleDimDelay, &WallpaperController::idleDimDelayChanged);
}

void WallpaperController::setSmoothTransitions(bool value)
{
    storeSetting(smoothTransitions_, value, keys::smoothTransitions, &WallpaperController::smoothTransitionsChanged);
}

void WallpaperController::setShowOverlayClock(bool value)
{
    storeSetting(showOverlayClock_, value, keys::showOverlayClock, &WallpaperController::showOverlayClockChanged);
    applyClockVisibilityToRenderers();
    updateClockTimer();
}

void WallpaperController::setMatchLockScreen(bool value)
{
    if (!storeSetting(matchLockScreen_, value, keys::matchLockScreen, &WallpaperController::matchLockScreenChanged))
        return;
    if (value)
        updateLockScreenStill();
    else
        restoreDesktopPictures();
}

void WallpaperController::setPlaylistIntervalMinutes(double value)
{
    storeSetting(playlistIntervalMinutes_, value, keys::playlistIntervalMinutes,
                 &WallpaperController::playlistIntervalMinutesChanged);
    schedulePlaylistTimer();
}

void WallpaperController::setShufflePlaylist(bool value)
{
    storeSetting(shufflePlaylist_, value, keys::shufflePlaylist, &WallpaperController::shufflePlaylistChanged);
}

void WallpaperController::setScheduleEnabled(bool value)
{
    storeSetting(scheduleEnabled_, value, keys::scheduleEnabled, &WallpaperController::scheduleEnabledChanged);
    updateScheduleTimer();
}

void WallpaperController::setScheduleStartHour(qint64 value)
{
    storeSetting(scheduleStartHour_, value, keys::scheduleStartHour, &WallpaperController::scheduleStartHourChanged);
    evaluateSchedule();
}

void WallpaperController::setScheduleEndHour(qint64 value)
{
    storeSetting(scheduleEndHour_, value, keys::scheduleEndHour, &WallpaperController::scheduleEndHourChanged);
    evaluateSchedule();
}

VideoFitMode WallpaperController::videoFitMode() const
{
    return videoFitModeFromRawValue(videoFitModeRaw_).value_or(VideoFitMode::fill);
}

void WallpaperController::setVideoFitMode(VideoFitMode mode)
{
    setVideoFitModeRaw(rawValue(mode));
}

PlaybackSpeed WallpaperController::playbackSpeed() const
{
    return playbackSpeedFromRawValue(playbackSpeedRaw_).value_or(PlaybackSpeed::normal);
}

void WallpaperController::setPlaybackSpeed(PlaybackSpeed speed)
{
    setPlaybackSpeedRaw(rawValue(speed));
}

void WallpaperController::resetAllSettings()
{
    suppressLook_ = true;
    setVolume(defaults::volume);
    setIsMuted(defaults::isMuted);
    setRestoreOnLaunch(defaults::restoreOnLaunch);
    setPauseOnBattery(defaults::pauseOnBattery);
    setPauseOnLowPower(defaults::pauseOnLowPower);
    setPauseWhenHidden(defaults::pauseWhenHidden);
    setApplyAllDisplays(defaults::applyAllDisplays);
    setVideoFitModeRaw(defaults::videoFitMode);
    setPlaybackSpeedRaw(defaults::playbackSpeedRaw);
    setWallpaperBrightness(defaults::wallpaperBrightness);
    setWallpaperOpacity(defaults::wallpaperOpacity);
    setBlurRadius(defaults::blurRadius);
    setSaturation(defaults::saturation);
    setVignetteAmount(defaults::vignetteAmount);
    setGrainAmount(defaults::grainAmount);
    setTintColorHex(defaults::tintColorHex);
    setTintIntensity(defaults::tintIntensity);
    setIdleDim(defaults::idleDim);
    setIdleDimDelay(defaults::idleDimDelay);
    setSmoothTransitions(defaults::smoothTransitions);
    setShowOverlayClock(defaults::showOverlayClock);
    setMatchLockScreen(defaults::matchLockScreen);
    setPlaylistIntervalMinutes(defaults::playlistIntervalMinutes);
    setShufflePlaylist(defaults::shufflePlaylist);
    setScheduleEnabled(defaults::scheduleEnabled);
    setScheduleStartHour(defaults::scheduleStartHour);
    setScheduleEndHour(defaults::scheduleEndHour);
    suppressLook_ = false;
    setLoopPlayback(defaults::loopPlayback);
    setFpsLimit(defaults::fpsLimit);
    applyLook(true);
}

std::optional<MoodPreset> WallpaperController::matchingMood() const
{
    const QString currentTint = tintColorHex_.toUpper();
    for (MoodPreset mood : allMoods) {
        const MoodValues v = values(mood);
        const bool tintIgnored = v.tintIntensity == 0 && tintIntensity_ == 0;
        if (v.brightness == wallpaperBrightness_ && v.blur == blurRadius_ && v.saturation == saturation_ &&
            v.grain == grainAmount_ && v.vignette == vignetteAmount_ && v.tintIntensity == tintIntensity_ &&
            (tintIgnored || v.tint.toUpper() == currentTint))
            return mood;
    }
    return std::nullopt;
}

void WallpaperController::applyMood(MoodPreset mood)
{
    const MoodValues v = values(mood);
    suppressLook_ = true;
    setWallpaperBrightness(v.brightness);
    setBlurRadius(v.blur);
    setSaturation(v.saturation);
    setGrainAmount(v.grain);
    setVignetteAmount(v.vignette);
    setTintColorHex(v.tint);
    setTintIntensity(v.tintIntensity);
    suppressLook_ = false;
    applyLook(true);
}

} // namespace dp
