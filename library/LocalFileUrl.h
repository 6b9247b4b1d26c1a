#pragma once

#include <QString>
#include <optional>

namespace dp {

// The local file path a URL stands for: an absolute path as it is, or a "file:" URL on this machine converted
// (percent-escapes decoded). Nothing for other schemes, relative paths and files on other hosts.
std::optional<QString> localFilePath(const QString& url);

// A path with "." and ".." components and repeated separators resolved, without touching the file system.
QString standardizedPath(const QString& path);

} // namespace dp
