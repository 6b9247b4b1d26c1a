#pragma once

#include <QtGlobal>
#include <optional>

namespace dp {

// Tells the presses of a held key that the X server repeats from real presses: a repeat arrives as a release
// and a press of the same key at the same server time, give or take the millisecond the two may straddle.
class KeyRepeatFilter {
public:
    // True for a real press, false for a repeat.
    bool press(quint8 keycode, quint32 time)
    {
        const bool repeat = lastRelease_ && lastRelease_->keycode == keycode &&
                            quint32(time - lastRelease_->time) <= maximumGap;
        lastRelease_.reset();
        return !repeat;
    }
    void release(quint8 keycode, quint32 time) { lastRelease_ = Release{keycode, time}; }

private:
    static constexpr quint32 maximumGap = 2; // milliseconds; nobody lets go of a key and presses it again so fast

    struct Release {
        quint8 keycode;
        quint32 time;
    };
    std::optional<Release> lastRelease_;
};

} // namespace dp
