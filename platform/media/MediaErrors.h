#pragma once

#include <QString>

// The texts of media failures, as the program shows them after a video's name.
namespace dp::media::errors {

inline QString fileNotFound() { return QStringLiteral("The file could not be found."); }
inline QString notReadable() { return QStringLiteral("The file could not be read."); }
inline QString notAMovie() { return QStringLiteral("The file is not a video that can be played."); }
inline QString pictureTooLarge() { return QStringLiteral("The video's picture is too large."); }
inline QString noVideo() { return QStringLiteral("The file has no video."); }
inline QString noDecoder() { return QStringLiteral("The video's format is not supported."); }
inline QString undecodable() { return QStringLiteral("The video could not be decoded."); }

} // namespace dp::media::errors
