#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace dp {

// "#3A1500", "3a1500", "##3A1500#": every "#" at either end removed, then exactly six hex digits give an sRGB
// colour with alpha 1. Anything else gives nothing.
std::optional<QColor> colorFromHex(const QString& text);

} // namespace dp
