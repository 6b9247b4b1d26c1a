#include "platform/media/YuvToBgra.h"

#include "platform/foundation/ProcessorFeatures.h"

#include <algorithm>
#include <cmath>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace dp::media::ffmpeg {

namespace {

// Every product is taken as a rounded high half, (a·b + 2^14) >> 15 with a = value × 128 and b = factor (× 8192),
// which gives value × factor in 1/32 levels: the same integer sums in the plain and the vector version.
inline int roundedHighHalf(int a, int b)
{
    return (a * b + (1 << 14)) >> 15;
}

inline std::uint8_t toLevel(int thirtySeconds)
{
    return static_cast<std::uint8_t>(std::clamp((thirtySeconds + 16) >> 5, 0, 255));
}

void convertPlainRun(const std::uint8_t* luma, const std::uint8_t* blueDifference, const std::uint8_t* redDifference,
                     int begin, int end, const YuvMatrix& m, std::uint8_t* out)
{
    for (int x = begin; x < end; ++x) {
        const int y = roundedHighHalf((luma[x] - m.lumaOffset) * 128, m.cy);
        const int u = (blueDifference[x / 2] - 128) * 128;
        const int v = (redDifference[x / 2] - 128) * 128;
        std::uint8_t* pixel = out + 4 * std::ptrdiff_t(x);
        pixel[0] = toLevel(y + roundedHighHalf(u, m.cbu));
        pixel[1] = toLevel(y - roundedHighHalf(u, m.cgu) - roundedHighHalf(v, m.cgv));
        pixel[2] = toLevel(y + roundedHighHalf(v, m.crv));
        pixel[3] = 0xFF;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)

#pragma GCC push_options
#pragma GCC target("avx2")
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi" // the vector helpers are inlined; no call passes vectors

// 32 pixels a time; returns how many pixels of the row it did.
int convertVectorRun(const std::uint8_t* luma, const std::uint8_t* blueDifference, const std::uint8_t* redDifference,
                     int width, const YuvMatrix& m, std::uint8_t* out)
{
    const __m256i lumaOffset = _mm256_set1_epi16(m.lumaOffset);
    const __m256i centre = _mm256_set1_epi16(128);
    const __m256i cy = _mm256_set1_epi16(m.cy), crv = _mm256_set1_epi16(m.crv), cbu = _mm256_set1_epi16(m.cbu);
    const __m256i cgu = _mm256_set1_epi16(m.cgu), cgv = _mm256_set1_epi16(m.cgv);
    const __m256i half = _mm256_set1_epi16(16);
    const __m256i opaque = _mm256_set1_epi16(255);

    // Eight pixels' B, G, R (16 bits, pixels 0–7 in the low lane, 8–15 in the high one) packed into 16 BGRA pixels.
    auto store = [&](std::uint8_t* target, __m256i blue, __m256i green, __m256i red) {
        blue = _mm256_srai_epi16(_mm256_add_epi16(blue, half), 5);
        green = _mm256_srai_epi16(_mm256_add_epi16(green, half), 5);
        red = _mm256_srai_epi16(_mm256_add_epi16(red, half), 5);
        const __m256i blueRed = _mm256_packus_epi16(blue, red);
        const __m256i greenAlpha = _mm256_packus_epi16(green, opaque);
        const __m256i blueGreen = _mm256_unpacklo_epi8(blueRed, greenAlpha);
        const __m256i redAlpha = _mm256_unpackhi_epi8(blueRed, greenAlpha);
        const __m256i low = _mm256_unpacklo_epi16(blueGreen, redAlpha);  // pixels 0–3 | 8–11
        const __m256i high = _mm256_unpackhi_epi16(blueGreen, redAlpha); // pixels 4–7 | 12–15
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 32), _mm256_permute2x128_si256(low, high, 0x31));
    };
    auto lumaTerm = [&](const std::uint8_t* p) {
        const __m256i values = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        return _mm256_mulhrs_epi16(_mm256_slli_epi16(_mm256_sub_epi16(values, lumaOffset), 7), cy);
    };
    auto chroma = [&](const std::uint8_t* p) {
        const __m256i values = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
        return _mm256_slli_epi16(_mm256_sub_epi16(values, centre), 7);
    };

    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m256i u = chroma(blueDifference + x / 2);
        const __m256i v = chroma(redDifference + x / 2);
        // Each chroma term serves two neighbouring pixels: samples 0–3 and 8–11 are brought into the low lane and
        // 4–7 and 12–15 into the high one, so that the unpacks double them in pixel order.
        auto doubled = [](__m256i term, __m256i& first, __m256i& second) {
            const __m256i ordered = _mm256_permute4x64_epi64(term, 0xD8);
            first = _mm256_unpacklo_epi16(ordered, ordered);
            second = _mm256_unpackhi_epi16(ordered, ordered);
        };
        __m256i red0, red1, green0, green1, blue0, blue1;
        doubled(_mm256_mulhrs_epi16(v, crv), red0, red1);
        doubled(_mm256_add_epi16(_mm256_mulhrs_epi16(u, cgu), _mm256_mulhrs_epi16(v, cgv)), green0, green1);
        doubled(_mm256_mulhrs_epi16(u, cbu), blue0, blue1);
        const __m256i y0 = lumaTerm(luma + x);
        const __m256i y1 = lumaTerm(luma + x + 16);
        store(out + 4 * std::ptrdiff_t(x), _mm256_add_epi16(y0, blue0), _mm256_sub_epi16(y0, green0),
              _mm256_add_epi16(y0, red0));
        store(out + 4 * std::ptrdiff_t(x + 16), _mm256_add_epi16(y1, blue1), _mm256_sub_epi16(y1, green1),
              _mm256_add_epi16(y1, red1));
    }
    return x;
}

#pragma GCC diagnostic pop
#pragma GCC pop_options

#else

int convertVectorRun(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, int, const YuvMatrix&,
                     std::uint8_t*)
{
    return 0;
}

#endif

std::int16_t factor(double value)
{
    return static_cast<std::int16_t>(std::lround(value * 8192));
}

} // namespace

YuvMatrix yuvMatrix(const int coefficients[4], bool fullRange)
{
    // swscale's factors are those of limited-range chroma (255/224 of the standard's); full-range chroma takes the
    // standard's own, and limited-range luma is stretched by 255/219 from 16 on.
    const double chroma = fullRange ? 224.0 / 255.0 : 1.0;
    YuvMatrix matrix;
    matrix.lumaOffset = fullRange ? 0 : 16;
    matrix.cy = factor(fullRange ? 1.0 : 255.0 / 219.0);
    matrix.crv = factor(coefficients[0] / 65536.0 * chroma);
    matrix.cbu = factor(coefficients[1] / 65536.0 * chroma);
    matrix.cgu = factor(coefficients[2] / 65536.0 * chroma);
    matrix.cgv = factor(coefficients[3] / 65536.0 * chroma);
    return matrix;
}

bool vectorYuvConversionAvailable()
{
    return processorHasAvx2();
}

void convertYuv420ToBgra(const YuvPlanes& planes, int width, int height, const YuvMatrix& matrix,
                         std::uint8_t* out, std::ptrdiff_t outStride, bool plainOnly)
{
    const bool vector = processorHasAvx2() && !plainOnly;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* luma = planes.data[0] + planes.stride[0] * row;
        const std::uint8_t* u = planes.data[1] + planes.stride[1] * (row / 2);
        const std::uint8_t* v = planes.data[2] + planes.stride[2] * (row / 2);
        std::uint8_t* target = out + outStride * row;
        const int done = vector ? convertVectorRun(luma, u, v, width, matrix, target) : 0;
        convertPlainRun(luma, u, v, done, width, matrix, target);
    }
}

} // namespace dp::media::ffmpeg
