/*
 * Deterministic random source. Each draw advances a 64-bit state by one step, and uuid, below and
 * unit are all derived from that one sequence.
 */
#include "platform/foundation/SeededRandom.h"

#include <array>
#include <cstring>

namespace dp {

std::uint64_t SeededRandom::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

QUuid SeededRandom::uuid()
{
    // Two draws supply the 16 bytes. The version and variant bits are then forced so the result
    // reads as a random UUID.
    std::array<std::uint64_t, 2> words{next(), next()};
    std::array<char, 16> raw{};
    std::memcpy(raw.data(), words.data(), raw.size());
    raw[6] = static_cast<char>((raw[6] & 0x0F) | 0x40); // version 4
    raw[8] = static_cast<char>((raw[8] & 0x3F) | 0x80); // RFC 4122 variant
    return QUuid::fromRfc4122(QByteArrayView(raw.data(), qsizetype(raw.size())));
}

std::uint64_t SeededRandom::below(std::uint64_t bound)
{
    // Reduces one draw modulo the bound; for example, a draw of 17 with bound 5 gives 2.
    return bound == 0 ? 0 : next() % bound;
}

double SeededRandom::unit()
{
    // Keeps the upper 53 bits of a draw, which a double holds exactly, and scales them below 1.
    // The result lies in [0, 1) and is never 1.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace dp
