#pragma once

#include <QString>
#include <array>
#include <optional>

namespace dp {

// The seven playback speeds; the raw value is the player rate.
enum class PlaybackSpeed { quarter, half, threeQuarter, normal, oneAndQuarter, oneAndHalf, twice };

inline constexpr std::array<PlaybackSpeed, 7> allPlaybackSpeeds = {
    PlaybackSpeed::quarter,       PlaybackSpeed::half,       PlaybackSpeed::threeQuarter, PlaybackSpeed::normal,
    PlaybackSpeed::oneAndQuarter, PlaybackSpeed::oneAndHalf, PlaybackSpeed::twice};

double rawValue(PlaybackSpeed speed);
// Exactly one of the raw values, no tolerance.
std::optional<PlaybackSpeed> playbackSpeedFromRawValue(double raw);
// "0.25×", "1×", "2×": the shortest decimal form and the multiplication sign.
QString label(PlaybackSpeed speed);

} // namespace dp
