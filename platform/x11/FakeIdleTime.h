#pragma once

#include "platform/x11/IdleTime.h"

namespace dp {

// Idle time for tests: whatever the test sets.
class FakeIdleTime final : public IdleTime {
public:
    double seconds = 0;
    double secondsSinceLastInput() const override { return seconds; }
};

} // namespace dp
