/*
 * The byte count is computed as a 64-bit qsizetype so it can't overflow before the int check;
 * 1000×1000 gives 4,000,000.
 */
#include "platform/x11/PixelBytes.h"

#include <limits>

namespace dp {

std::optional<qsizetype> fourByteImageBytes(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    const qsizetype bytes = qsizetype(size.width()) * qsizetype(size.height()) * 4;
    if (bytes > std::numeric_limits<int>::max())
        return std::nullopt;
    return bytes;
}

} // namespace dp
