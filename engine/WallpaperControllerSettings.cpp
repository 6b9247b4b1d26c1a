/*
 * Generates the controller's settings code from the DRIFTPANE_CONTROLLER_SETTINGS X-macro. Each
 * setting gets a default constant, a line in readSettings that loads it from the user defaults,
 * and a setter that stores the value and runs its follow-up. Fit mode and playback speed are
 * stored as raw values and read back with fallbacks. resetAllSettings and applyMood change many
 * look settings while suppressLook_ holds back applyLook, then apply the look once with animation.
 */
#include "engine/WallpaperControllerInternal.h"

#include <string_view>
#include <type_traits>

namespace dp {
namespace {

// When a setting's follow-up runs: the sixth column of DRIFTPANE_CONTROLLER_SETTINGS.
enum FollowUpRule { everySet, ifChanged };

template <typename T>
std::optional<T> readSetting(const UserDefaults& defaults, const QString& key)
{
    // The typed accessor is chosen at compile time, and any other type is read as a string.
    if constexpr (std::is_same_v<T, bool>)
        return defaults.boolValue(key);
    else if constexpr (std::is_same_v<T, qint64>)
        return defaults.integerValue(key);
    else if constexpr (std::is_same_v<T, double>)
        return defaults.doubleValue(key);
    else
        return defaults.stringValue(key);
}

// The two settings that resetAllSettings sets last, once the look is no longer held back.
constexpr bool resetAfterTheLook(std::string_view name)
{
    return name == "loopPlayback" || name == "fpsLimit";
}

} // namespace

namespace defaults {
// Each default is a named constant, so readSettings and resetAllSettings share the same fallback.
#define DRIFTPANE_SETTING_DEFAULT(Type, name, setter, key, fallback, when, followUp) const Type name = fallback;
DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_SETTING_DEFAULT)
#undef DRIFTPANE_SETTING_DEFAULT
} // namespace defaults

void WallpaperController::readSettings()
{
#define DRIFTPANE_READ_SETTING(Type, name, setter, key, fallback, when, followUp)                                     \
    name##_ = readSetting<Type>(foundation_.defaults, QStringLiteral(key)).value_or(defaults::name);
    DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_READ_SETTING)
#undef DRIFTPANE_READ_SETTING
}

// storeSetting reports whether the value changed. With ifChanged, the follow-up runs only on a
// change; with everySet, it runs on every call, even when the same value is set again.
#define DRIFTPANE_DEFINE_SETTER(Type, name, setter, key, fallback, when, followUp)                                    \
    void WallpaperController::setter(SettingArg<Type> value)                                                          \
    {                                                                                                                 \
        const bool changed = storeSetting(name##_, value, QStringLiteral(key), &WallpaperController::name##Changed); \
        if (changed || when == everySet) {                                                                            \
            followUp;                                                                                                 \
        }                                                                                                             \
    }
DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_DEFINE_SETTER)
#undef DRIFTPANE_DEFINE_SETTER

VideoFitMode WallpaperController::videoFitMode() const
{
    // An unknown raw value reads as fill, and the stored raw value is left as it is.
    return videoFitModeFromRawValue(videoFitModeRaw_).value_or(VideoFitMode::fill);
}

void WallpaperController::setVideoFitMode(VideoFitMode mode)
{
    setVideoFitModeRaw(rawValue(mode));
}

PlaybackSpeed WallpaperController::playbackSpeed() const
{
    // An unknown raw value reads as normal speed, without rewriting the stored value.
    return playbackSpeedFromRawValue(playbackSpeedRaw_).value_or(PlaybackSpeed::normal);
}

void WallpaperController::setPlaybackSpeed(PlaybackSpeed speed)
{
    setPlaybackSpeedRaw(rawValue(speed));
}

void WallpaperController::resetAllSettings()
{
    // Settings are reset with applyLook held back, so the look is applied once at the end instead
    // of once per setting.
    suppressLook_ = true;
#define DRIFTPANE_RESET_SETTING(Type, name, setter, key, fallback, when, followUp)                                    \
    if constexpr (!resetAfterTheLook(#name))                                                                          \
        setter(defaults::name);
    DRIFTPANE_CONTROLLER_SETTINGS(DRIFTPANE_RESET_SETTING)
#undef DRIFTPANE_RESET_SETTING
    suppressLook_ = false;
    // These two are set after suppressLook_ is cleared, so their follow-ups run with the look no
    // longer held back.
    setLoopPlayback(defaults::loopPlayback);
    setFpsLimit(defaults::fpsLimit);
    applyLook(true);
}

std::optional<MoodPreset> WallpaperController::matchingMood() const
{
    const QString currentTint = tintColorHex_.toUpper();
    // The first mood in allMoods that matches wins.
    for (MoodPreset mood : allMoods) {
        const MoodValues v = values(mood);
        // When both intensities are zero, the tint color does not matter, so the mood matches
        // whatever tint is stored. Colors are compared case-insensitively; every other value must
        // be exactly equal.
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
    // Seven setters run here under suppression, so the look is applied once with animation rather
    // than seven times.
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
