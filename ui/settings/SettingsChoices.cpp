/*
 * Matches the settings pickers' rows to stored values and back. It gives each picker's labels in
 * row order, the row that a stored value selects, and the value that a row stands for. The
 * frame-rate list is built once and shared by the free functions and the QML singleton, so their
 * indices always agree. Frame rates and hours give -1 when nothing matches exactly, while fit
 * modes and speeds first fall back to fill or normal and then return that member's row.
 */
#include "ui/settings/SettingsChoices.h"

#include "engine/PlaybackSpeed.h"
#include "engine/VideoFitMode.h"
#include "ui/settings/SettingsFormatters.h"

#include <algorithm>

namespace dp {

const std::vector<FrameRateChoice>& frameRateChoices()
{
    // A function-local static is built on its first call. Its order is the row order that
    // frameRateIndex and frameRate both rely on.
    static const std::vector<FrameRateChoice> choices{
        {QStringLiteral("Native"), 0},   {QStringLiteral("60 fps"), 60}, {QStringLiteral("30 fps"), 30},
        {QStringLiteral("24 fps"), 24},  {QStringLiteral("15 fps"), 15},
    };
    return choices;
}

int frameRateIndex(double fps)
{
    const std::vector<FrameRateChoice>& choices = frameRateChoices();
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].framesPerSecond == fps)
            return static_cast<int>(i);
    return -1;
}

QStringList fitModeLabels()
{
    QStringList labels;
    for (const VideoFitMode mode : allVideoFitModes)
        labels << rawValue(mode);
    return labels;
}

int fitModeIndex(const QString& raw)
{
    // An unreadable raw value is replaced by fill before the search, so it selects fill's row
    // rather than -1.
    const VideoFitMode mode = videoFitModeFromRawValue(raw).value_or(VideoFitMode::fill);
    return static_cast<int>(std::find(allVideoFitModes.begin(), allVideoFitModes.end(), mode) - allVideoFitModes.begin());
}

QStringList playbackSpeedLabels()
{
    QStringList labels;
    for (const PlaybackSpeed speed : allPlaybackSpeeds)
        labels << label(speed);
    return labels;
}

double playbackSpeedRate(int index)
{
    // An out-of-range row, such as -1 from a picker with nothing chosen, reads as the normal
    // speed's rate.
    if (index < 0 || index >= static_cast<int>(allPlaybackSpeeds.size()))
        return rawValue(PlaybackSpeed::normal);
    return rawValue(allPlaybackSpeeds[static_cast<std::size_t>(index)]);
}

int playbackSpeedIndex(double rate)
{
    // A rate that is no member, such as 1.1, reads as normal.
    const PlaybackSpeed speed = playbackSpeedFromRawValue(rate).value_or(PlaybackSpeed::normal);
    return static_cast<int>(std::find(allPlaybackSpeeds.begin(), allPlaybackSpeeds.end(), speed) -
                            allPlaybackSpeeds.begin());
}

int hourIndex(double hour)
{
    // Also no row for a value that is not a whole number, or no number at all.
    for (int h = 0; h < 24; ++h)
        if (hour == h)
            return h;
    return -1;
}

QStringList SettingsChoices::frameRateLabels()
{
    QStringList labels;
    for (const FrameRateChoice& choice : frameRateChoices())
        labels << choice.label;
    return labels;
}

QStringList SettingsChoices::hourLabels()
{
    QStringList labels;
    for (int hour = 0; hour < 24; ++hour)
        labels << hourLabel(hour);
    return labels;
}

double SettingsChoices::frameRate(int index) const
{
    const std::vector<FrameRateChoice>& choices = frameRateChoices();
    // An out-of-range row gives 0, which is the Native choice's rate.
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return 0;
    return choices[static_cast<std::size_t>(index)].framesPerSecond;
}

} // namespace dp
