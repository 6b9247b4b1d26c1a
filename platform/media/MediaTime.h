/*
 * A rational time that keeps numeric times apart from invalid and indefinite ones, with conversion
 * from seconds at a chosen timescale and back.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace dp::media {

// A rational media time, value / timescale seconds. Invalid and indefinite times are not numeric.
struct MediaTime {
    enum Flags : std::uint32_t { valid = 0x1, indefinite = 0x10 };

    std::int64_t value = 0;
    std::int32_t timescale = 0;
    std::uint32_t flags = 0;

    static constexpr MediaTime zero() { return {0, 1, valid}; }
    static constexpr MediaTime invalid() { return {0, 0, 0}; }
    static constexpr MediaTime indefiniteTime() { return {0, 0, valid | indefinite}; }
    static MediaTime fromSeconds(double seconds, std::int32_t timescale)
    {
        // Rounds to the nearest tick: 1.5 s at timescale 90000 gives 135000.
        return {static_cast<std::int64_t>(std::llround(seconds * timescale)), timescale, valid};
    }

    // A timescale of zero or less makes even a valid time non-numeric, so fromSeconds with such a
    // timescale gives no usable seconds.
    constexpr bool isNumeric() const { return (flags & valid) && !(flags & indefinite) && timescale > 0; }
    constexpr double seconds() const
    {
        // NaN for every non-numeric time, so callers must test the result.
        return isNumeric() ? static_cast<double>(value) / timescale : std::nan("");
    }
};

} // namespace dp::media
