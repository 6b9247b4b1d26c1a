#pragma once

namespace dp {

// How long the user has not touched keyboard, mouse or touchpad.
class IdleTime {
public:
    virtual ~IdleTime() = default;
    // Seconds since the last input event of any kind; 0 when it can't be known.
    virtual double secondsSinceLastInput() const = 0;
};

} // namespace dp
