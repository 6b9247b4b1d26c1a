#include "platform/foundation/Base64.h"

#include <array>
#include <cstdint>

namespace dp::base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0x80;

constexpr std::array<std::uint8_t, 256> makeDigitValues()
{
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotBase64);
    for (std::uint8_t i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(kAlphabet[i])] = i;
    return values;
}
constexpr std::array<std::uint8_t, 256> kDigitValue = makeDigitValues();

constexpr qsizetype encodedSize(qsizetype size)
{
    return (size + 2) / 3 * 4;
}

void encodeInto(char* out, const unsigned char* in, qsizetype size)
{
    const unsigned char* const fullEnd = in + size / 3 * 3;
    for (; in != fullEnd; in += 3, out += 4) {
        const std::uint32_t v = std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
        out[0] = kAlphabet[v >> 18];
        out[1] = kAlphabet[(v >> 12) & 63];
        out[2] = kAlphabet[(v >> 6) & 63];
        out[3] = kAlphabet[v & 63];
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
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    std::uint8_t invalid = 0;
    const unsigned char* const lastGroup = in + size - 4;
    for (; in != lastGroup; in += 4, o += 3) {
        const std::uint8_t a = kDigitValue[in[0]], b = kDigitValue[in[1]], c = kDigitValue[in[2]],
                           d = kDigitValue[in[3]];
        invalid |= a | b | c | d;
        const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | d;
        o[0] = static_cast<unsigned char>(v >> 16);
        o[1] = static_cast<unsigned char>(v >> 8);
        o[2] = static_cast<unsigned char>(v);
    }
    const std::uint8_t a = kDigitValue[in[0]], b = kDigitValue[in[1]];
    const std::uint8_t c = padding < 2 ? kDigitValue[in[2]] : 0;
    const std::uint8_t d = padding < 1 ? kDigitValue[in[3]] : 0;
    invalid |= a | b | c | d;
    if (invalid & kNotBase64)
        return decodeAsQtDoes(text);
    const std::uint32_t v = std::uint32_t(a) << 18 | std::uint32_t(b) << 12 | std::uint32_t(c) << 6 | d;
    o[0] = static_cast<unsigned char>(v >> 16);
    if (padding < 2)
        o[1] = static_cast<unsigned char>(v >> 8);
    if (padding < 1)
        o[2] = static_cast<unsigned char>(v);
    return out;
}

} // namespace dp::base64
