#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace dp {

// The lock-screen stills' file names and the path comparisons made on them.

// "still-" + the first 8 bytes of the SHA-256 of the UTF-8 path as 16 lower-case hex digits + ".jpg".
QString stillFileName(const QString& standardizedVideoPath);
// True for names stillFileName gives.
bool isStillFileName(const QString& name);
// The absolute path with "." and ".." resolved and no trailing slash (symbolic links are kept).
QString standardizedPath(const QString& path);
// The standardized local path of a file URL given as text; nothing for other URLs.
std::optional<QString> standardizedLocalPath(const QString& fileURL);
// The percent-escaped file URL text of a path.
QString fileURLText(const QString& path);

} // namespace dp
