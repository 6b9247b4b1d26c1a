#pragma once

#include <QFlags>

namespace dp {

// Why playback is held, one bit each.
enum class PauseReason {
    user = 0x1,
    screenLocked = 0x2,
    displayAsleep = 0x4,
    sessionInactive = 0x8,
    onBattery = 0x10,
    lowPower = 0x20,
    schedule = 0x40,
    finished = 0x100,
};

// The reasons that hold playback; empty while playing. QML reads it as the number of its bits.
Q_DECLARE_FLAGS(PauseReasons, PauseReason)
Q_DECLARE_OPERATORS_FOR_FLAGS(PauseReasons)

} // namespace dp
