#include "platform/foundation/Base64.h"

#include "platform/foundation/FreshPages.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace dp::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two digits of each 12-bit value, as they lie in memory.
constexpr std::array<std::uint16_t, 4096> makeDigitPairs()
{
    std::array<std::uint16_t, 4096> pairs{};
    for (std::uint32_t i = 0; i < 4096; ++i) {
        const auto first = static_cast<unsigned char>(kAlphabet[i >> 6]);
        const auto second = static_cast<unsigned char>(kAlphabet[i & 63]);
        pairs[i] = std::endian::native == std::endian::little ? std::uint16_t(first | second << 8)
                                                              : std::uint16_t(first << 8 | second);
    }
    return pairs;
}
constexpr std::array<std::uint16_t, 4096> kDigitPairs = makeDigitPairs();

// Each digit's six bits at the place of the digit in a group of four: 18, 12, 6 or 0. Any other character sets
// bits above the group's 24.
constexpr std::uint32_t kNotBase64 = 0xff000000;
constexpr std::array<std::uint32_t, 256> makeDigitBits(int shift)
{
    std::array<std::uint32_t, 256> bits{};
    bits.fill(kNotBase64);
    for (std::uint32_t i = 0; i < 64; ++i)
        bits[static_cast<unsigned char>(kAlphabet[i])] = i << shift;
    return bits;
}
constexpr std::array<std::uint32_t, 256> kDigitBits[4] = {makeDigitBits(18), makeDigitBits(12), makeDigitBits(6),
                                                          makeDigitBits(0)};

constexpr qsizetype encodedSize(qsizetype size)
{
    return (size + 2) / 3 * 4;
}

void encodeInto(char* out, const unsigned char* in, qsizetype size)
{
    const unsigned char* const fullEnd = in + size / 3 * 3;
    // Six bytes at a time, read as one word of eight while eight are left.
    for (; fullEnd - in >= 8; in += 6, out += 8) {
        std::uint64_t word;
        std::memcpy(&word, in, sizeof word);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        const std::uint16_t digits[4] = {kDigitPairs[word >> 52], kDigitPairs[(word >> 40) & 0xfff],
                                         kDigitPairs[(word >> 28) & 0xfff], kDigitPairs[(word >> 16) & 0xfff]};
        std::memcpy(out, digits, sizeof digits);
    }
    for (; in != fullEnd; in += 3, out += 4) {
        const std::uint32_t v = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        const std::uint16_t digits[2] = {kDigitPairs[v >> 12], kDigitPairs[v & 0xfff]};
        std::memcpy(out, digits, sizeof digits);
    }
    switch (size % 3) {
    case 1: {
        const std::uint32_t v = std::uint32_t(in[0]) << 16;
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = '=';
        out[3] = '=';
        break;
    }
    case 2: {
        const std::uint32_t v = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8;
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = kAlphabet[(v >> 6) & 63];
        out[3] = '=';
        break;
    }
    default:
        break;
    }
}

// The 24 bits of a group of four digits, with bits above them set when one is not a digit.
std::uint32_t groupBits(unsigned char a, unsigned char b, unsigned char c, unsigned char d)
{
    return kDigitBits[0][a] | kDigitBits[1][b] | kDigitBits[2][c] | kDigitBits[3][d];
}

std::optional<QByteArray> decodeAsQtDoes(QByteArrayView text)
{
    auto result = QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return std::move(result.decoded);
}

} // namespace

QByteArray encode(QByteArrayView bytes)
{
    QByteArray out(encodedSize(bytes.size()), Qt::Uninitialized);
    encodeInto(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return out;
}

void append(QByteArray& out, QByteArrayView bytes)
{
    const qsizetype start = out.size();
    out.resize(start + encodedSize(bytes.size()));
    encodeInto(out.data() + start, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<QByteArray> decode(QByteArrayView text)
{
    // Whole groups of four digits, the last one ending in at most two padding signs, are decoded here; anything
    // else (no padding, signs elsewhere, other characters) is left to Qt, which then decides.
    const qsizetype size = text.size();
    if (size == 0)
        return QByteArray();
    if (size % 4 != 0)
        return decodeAsQtDoes(text);
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const int padding = in[size - 1] != '=' ? 0 : in[size - 2] != '=' ? 1 : 2;
    QByteArray out(size / 4 * 3 - padding, Qt::Uninitialized);
    populatePages(out.data(), out.size());
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::uint32_t invalid = 0;
    // Every group before the last one is followed by at least one more byte of output, so its three bytes can be
    // stored as four.
    const unsigned char* const lastGroup = in + size - 4;
    for (; in != lastGroup; in += 4, o += 3) {
        const std::uint32_t v = groupBits(in[0], in[1], in[2], in[3]);
        invalid |= v;
        const unsigned char bytes[4] = {static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 8),
                                        static_cast<unsigned char>(v), 0};
        std::memcpy(o, bytes, sizeof bytes);
    }
    const std::uint32_t v = groupBits(in[0], in[1], padding < 2 ? in[2] : 'A', padding < 1 ? in[3] : 'A');
    if ((invalid | v) & kNotBase64)
        return decodeAsQtDoes(text);
    o[0] = static_cast<unsigned char>(v >> 16);
    if (padding < 2)
        o[1] = static_cast<unsigned char>(v >> 8);
    if (padding < 1)
        o[2] = static_cast<unsigned char>(v);
    return out;
}

} // namespace dp::base64
