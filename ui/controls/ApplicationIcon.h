#pragma once

#include <QLatin1StringView>

namespace dp {

// The program's own icon (an SVG in the program's resources); QML draws it with ApplicationIcon {}.
inline constexpr QLatin1StringView applicationIconPath{":/icons/driftpane.svg"};

} // namespace dp
