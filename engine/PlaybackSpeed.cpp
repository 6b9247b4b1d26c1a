/*
 * Maps each playback speed to its player rate and back, and formats it as a label.
 */
#include "engine/PlaybackSpeed.h"

#include <QLocale>

namespace dp {

double rawValue(PlaybackSpeed speed)
{
    switch (speed) {
    case PlaybackSpeed::quarter: return 0.25;
    case PlaybackSpeed::half: return 0.5;
    case PlaybackSpeed::threeQuarter: return 0.75;
    case PlaybackSpeed::normal: return 1.0;
    case PlaybackSpeed::oneAndQuarter: return 1.25;
    case PlaybackSpeed::oneAndHalf: return 1.5;
    case PlaybackSpeed::twice: return 2.0;
    }
    // Reached only for a value outside the enumerators, which falls back to normal speed.
    return 1.0;
}

std::optional<PlaybackSpeed> playbackSpeedFromRawValue(double raw)
{
    for (PlaybackSpeed speed : allPlaybackSpeeds)
        if (rawValue(speed) == raw)
            return speed;
    return std::nullopt;
}

QString label(PlaybackSpeed speed)
{
    // The shortest form gives 0.25 → "0.25" and 1.0 → "1", followed by U+00D7, the multiplication
    // sign.
    return QString::number(rawValue(speed), 'g', QLocale::FloatingPointShortest) + QChar(0x00D7);
}

} // namespace dp
