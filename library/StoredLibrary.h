#pragma once

#include "library/VideoItem.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace dp {

// The stored form of the library: a compact JSON array with one object per entry, keys in the order id, name,
// addedDate, lastPlayed, isFavorite, presetFilename, bookmark; absent optionals left out; `url` never stored.
// Written into the storage of `buffer` when it has room, so that a caller saving again and again can reuse it.
QByteArray encodeStoredLibrary(const QList<VideoItem>& items, QByteArray buffer = {});

// The entries of a stored list, without locations. Nothing when the bytes are not such a list or any entry lacks
// a required key or has a value of the wrong type. Other keys are ignored.
std::optional<QList<VideoItem>> decodeStoredLibrary(const QByteArray& bytes);

} // namespace dp
