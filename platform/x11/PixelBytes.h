#pragma once

#include <QSize>
#include <QtGlobal>
#include <optional>

namespace dp {

// The bytes a picture of `size` takes at 4 bytes a pixel, or nothing when it is empty or too big to handle: its
// length must fit in an int, as X replies and QImage lines give theirs.
std::optional<qsizetype> fourByteImageBytes(QSize size);

} // namespace dp
