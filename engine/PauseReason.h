#pragma once

#include <QMetaType>
#include <cstdint>
#include <initializer_list>

namespace dp {

// Why playback is held: a set of flags over one signed 64-bit integer, empty while playing.
class PauseReason {
public:
    enum Flag : std::int64_t {
        user = 0x1,
        screenLocked = 0x2,
        displayAsleep = 0x4,
        sessionInactive = 0x8,
        onBattery = 0x10,
        lowPower = 0x20,
        schedule = 0x40,
        finished = 0x100,
    };

    constexpr PauseReason() = default;
    constexpr explicit PauseReason(std::int64_t rawValue) : raw_(rawValue) {}
    constexpr PauseReason(std::initializer_list<Flag> flags)
    {
        for (Flag flag : flags)
            raw_ |= flag;
    }

    constexpr std::int64_t rawValue() const { return raw_; }
    constexpr bool isEmpty() const { return raw_ == 0; }
    constexpr bool contains(PauseReason other) const { return (raw_ & other.raw_) == other.raw_; }
    constexpr bool isDisjoint(PauseReason other) const { return (raw_ & other.raw_) == 0; }
    constexpr bool isSubset(PauseReason other) const { return (raw_ & other.raw_) == raw_; }

    constexpr PauseReason unite(PauseReason other) const { return PauseReason(raw_ | other.raw_); }
    constexpr PauseReason intersect(PauseReason other) const { return PauseReason(raw_ & other.raw_); }
    constexpr PauseReason symmetricDifference(PauseReason other) const { return PauseReason(raw_ ^ other.raw_); }
    constexpr PauseReason subtracting(PauseReason other) const { return PauseReason(raw_ & ~other.raw_); }

    constexpr void insert(PauseReason other) { raw_ |= other.raw_; }
    constexpr void remove(PauseReason other) { raw_ &= ~other.raw_; }
    constexpr void update(PauseReason other, bool on) { on ? insert(other) : remove(other); }

    friend constexpr bool operator==(PauseReason, PauseReason) = default;

private:
    std::int64_t raw_ = 0;
};

constexpr PauseReason reason(PauseReason::Flag flag)
{
    return PauseReason{flag};
}

} // namespace dp

Q_DECLARE_METATYPE(dp::PauseReason)
