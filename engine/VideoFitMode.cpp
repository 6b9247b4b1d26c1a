/*
 * Converts fit modes to and from the strings they are stored as, and to the media layer's video
 * gravity, with fill as the fallback in both directions.
 */
#include "engine/VideoFitMode.h"

namespace dp {

QString rawValue(VideoFitMode mode)
{
    switch (mode) {
    case VideoFitMode::fill: return QStringLiteral("Fill Screen");
    case VideoFitMode::fit: return QStringLiteral("Fit to Screen");
    case VideoFitMode::stretch: return QStringLiteral("Stretch");
    }
    // Reached only for a value outside the three enumerators; videoFitModeFromRawValue matches
    // this empty string to no mode.
    return {};
}

std::optional<VideoFitMode> videoFitModeFromRawValue(const QString& raw)
{
    // An exact, case-sensitive match against each mode's raw value, so "fit to screen" gives
    // nullopt.
    for (VideoFitMode mode : allVideoFitModes)
        if (rawValue(mode) == raw)
            return mode;
    return std::nullopt;
}

media::VideoGravity videoGravity(VideoFitMode mode)
{
    switch (mode) {
    case VideoFitMode::fill: return media::VideoGravity::resizeAspectFill;
    case VideoFitMode::fit: return media::VideoGravity::resizeAspect;
    case VideoFitMode::stretch: return media::VideoGravity::resize;
    }
    return media::VideoGravity::resizeAspectFill;
}

media::VideoGravity videoGravityForRawFitMode(const QString& raw)
{
    return videoGravity(videoFitModeFromRawValue(raw).value_or(VideoFitMode::fill));
}

} // namespace dp
