#pragma once

#include "library/VideoItem.h"

#include <QByteArrayView>
#include <QList>
#include <optional>

namespace dp {

// Reads a stored library written exactly as encodeStoredLibrary writes it (compact, keys in their order, strings
// without escapes) straight from the bytes, without building a JSON tree. Gives nothing for anything else, valid
// or not; the general reader then decides.
std::optional<QList<VideoItem>> readCanonicalStoredLibrary(QByteArrayView bytes);

} // namespace dp
