#pragma once

#include <QString>

namespace dp::test {

// Types a key combination on an X display with xdotool (XTEST), e.g. "ctrl+alt+super+p"; false when xdotool
// failed.
bool typeKeys(const QString& display, const QString& keys);

} // namespace dp::test
