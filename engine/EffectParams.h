#pragma once

#include <cmath>
#include <mutex>

namespace dp {

// The four values of the video effects: blur (the Gaussian sigma for a 1920-pixel frame), saturation factor,
// exposure increase in EV and film-grain strength.
struct EffectParams {
    double blur = 0;
    double saturation = 1;
    double exposure = 0;
    double grain = 0;

    bool operator==(const EffectParams&) const = default;

    // Within the thresholds of the neutral look: frames need no filtering at all.
    bool isNeutral() const
    {
        return blur < 0.05 && std::abs(saturation - 1) < 0.005 && exposure < 0.005 && grain < 0.005;
    }
};

// The effect values shared between the main thread, which writes them, and the decoding threads, which read
// them once per frame. The lock is held only to copy the four values, so a frame never sees half a write.
class EffectBox {
public:
    void write(const EffectParams& params)
    {
        std::lock_guard lock(mutex_);
        params_ = params;
    }
    EffectParams read() const
    {
        std::lock_guard lock(mutex_);
        return params_;
    }

private:
    mutable std::mutex mutex_;
    EffectParams params_;
};

} // namespace dp
