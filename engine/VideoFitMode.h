#pragma once

#include "platform/media/VideoFrame.h"

#include <QString>
#include <array>
#include <optional>

namespace dp {

enum class VideoFitMode { fill, fit, stretch };

inline constexpr std::array<VideoFitMode, 3> allVideoFitModes = {VideoFitMode::fill, VideoFitMode::fit,
                                                                 VideoFitMode::stretch};

QString rawValue(VideoFitMode mode);
std::optional<VideoFitMode> videoFitModeFromRawValue(const QString& raw);
media::VideoGravity videoGravity(VideoFitMode mode);
// The gravity of the mode a raw string names; fill's for any other string.
media::VideoGravity videoGravityForRawFitMode(const QString& raw);

} // namespace dp
