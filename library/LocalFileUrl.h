#pragma once

#include "platform/foundation/Locations.h"

#include <QString>
#include <optional>

namespace dp {

// The local file path a URL stands for: an absolute path as it is, or a "file:" URL on this machine converted
// (percent-escapes decoded). Nothing for other schemes, relative paths and files on other hosts.
std::optional<QString> localFilePath(const QString& url);

} // namespace dp
