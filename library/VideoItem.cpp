/*
 * Hashes by id alone; entries equal under == share an id, so they hash equally.
 */
#include "library/VideoItem.h"

namespace dp {

size_t qHash(const VideoItem& item, size_t seed) noexcept
{
    return ::qHash(item.id, seed);
}

} // namespace dp
