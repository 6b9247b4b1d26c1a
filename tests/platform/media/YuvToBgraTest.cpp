/*
 * Checks the YUV 4:2:0 to BGRA converter against a double-precision reference built from the same
 * swscale coefficient table, for several colour spaces, both ranges, many widths and both the
 * vector and the plain path. Picture fills three padded planes with seeded random samples and
 * hands them over as YuvPlanes, and converted runs the converter into a buffer with a guard tail.
 * The first test compares every channel with the exact formula and checks alpha and the guard
 * byte. The second compares the vector output with the plain output byte for byte.
 */
#include "platform/media/FfmpegSupport.h"
#include "platform/media/YuvToBgra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace dp::media::ffmpeg {
namespace {

// A random 4:2:0 picture whose chroma planes have half the size, rounded up, so width 5 gives
// chroma width 3.
struct Picture {
    int width;
    int height;
    std::vector<std::uint8_t> planes[3];
    std::ptrdiff_t strides[3];

    Picture(int w, int h, std::uint32_t seed) : width(w), height(h)
    {
        // Seeded so that each case sees the same samples on every run.
        std::mt19937 random(seed);
        // Rounding up keeps a chroma column for the last luma column of an odd width: width 1
        // gives 1, and 33 gives 17.
        const int chromaWidth = (w + 1) / 2, chromaHeight = (h + 1) / 2;
        strides[0] = w + 5; // rows that don't start where the last ended
        // Chroma rows are padded too, with a different gap from luma, so a mix-up of the two
        // strides shows.
        strides[1] = strides[2] = chromaWidth + 3;
        planes[0].resize(std::size_t(strides[0]) * h);
        planes[1].resize(std::size_t(strides[1]) * chromaHeight);
        planes[2].resize(std::size_t(strides[2]) * chromaHeight);
        // Random values, with the extremes of every plane in the mix.
        const std::uint8_t extremes[] = {0, 1, 16, 128, 235, 240, 254, 255};
        for (auto& plane : planes)
            for (std::size_t i = 0; i < plane.size(); ++i)
                plane[i] = random() % 4 == 0 ? extremes[random() % 8] : std::uint8_t(random());
    }
    // The returned pointers point into this Picture's vectors and are valid only while it lives
    // and is not resized.
    YuvPlanes view() const
    {
        YuvPlanes p;
        for (int i = 0; i < 3; ++i) {
            p.data[i] = planes[i].data();
            p.stride[i] = strides[i];
        }
        return p;
    }
    // Luma is read at full resolution, while each chroma sample is shared by a 2x2 block: luma (5,
    // 3) uses chroma (2, 1).
    int sample(int plane, int x, int y) const
    {
        return plane == 0 ? planes[0][std::size_t(strides[0] * y + x)]
                          : planes[plane][std::size_t(strides[plane] * (y / 2) + x / 2)];
    }
};

// The buffer is filled with 0xAB and has 64 bytes beyond the picture, so a write past the last
// pixel changes a byte the test checks. The destination stride is exactly width * 4, so rows are
// packed.
std::vector<std::uint8_t> converted(const Picture& picture, const YuvMatrix& matrix, bool plainOnly)
{
    std::vector<std::uint8_t> out(std::size_t(picture.width) * picture.height * 4 + 64, 0xAB);
    convertYuv420ToBgra(picture.view(), picture.width, picture.height, matrix, out.data(), picture.width * 4,
                        plainOnly);
    return out;
}

struct MatrixCase {
    const char* name;
    int colourSpace;
    bool fullRange;
};

// Only limited range is listed for BT.2020 and SMPTE 240M, while BT.709 and BT.601 have both
// ranges.
const MatrixCase matrices[] = {
    {"BT.709 limited", SWS_CS_ITU709, false}, {"BT.709 full", SWS_CS_ITU709, true},
    {"BT.601 limited", SWS_CS_ITU601, false}, {"BT.601 full", SWS_CS_ITU601, true},
    {"BT.2020 limited", SWS_CS_BT2020, false}, {"SMPTE 240M limited", SWS_CS_SMPTE240M, false},
};
// Includes width 1, odd widths, and widths on each side of 32 and 64.
const int widths[] = {1, 2, 15, 31, 32, 33, 64, 67, 130};

// Every channel of every pixel within half a level (and a little for the fixed point) of the exact conversion,
// clamped; nothing written past the picture.
TEST(YuvToBgra, EveryPixelIsTheExactConversionRounded)
{
    for (const MatrixCase& m : matrices)
        for (int width : widths)
            for (bool plainOnly : {false, true}) {
                SCOPED_TRACE(std::string(m.name) + " width " + std::to_string(width) + (plainOnly ? " plain" : ""));
                // Height 5 is odd, so the last luma row has a chroma row of its own. The seed
                // differs for each width and colour space.
                const Picture picture(width, 5, std::uint32_t(width * 31 + m.colourSpace));
                const int* table = sws_getCoefficients(m.colourSpace);
                // For full-range input the reference scales the table's chroma coefficients by
                // 224/255, so that they act on a chroma span of 255 levels rather than 224.
                const double chroma = m.fullRange ? 224.0 / 255.0 : 1.0;
                // The table holds 16.16 fixed-point values, read as table[0] for V to red, [1] for
                // U to blue, [2] and [3] for U and V to green.
                const double crv = table[0] / 65536.0 * chroma, cbu = table[1] / 65536.0 * chroma;
                const double cgu = table[2] / 65536.0 * chroma, cgv = table[3] / 65536.0 * chroma;
                const auto out = converted(picture, yuvMatrix(table, m.fullRange), plainOnly);
                double worst = 0;
                for (int y = 0; y < picture.height; ++y)
                    for (int x = 0; x < width; ++x) {
                        // Limited-range luma is stretched so that 16 becomes 0 and 235 becomes
                        // 255. Values outside that span go past the ends and are clamped below.
                        const double luma = m.fullRange ? picture.sample(0, x, y)
                                                        : (picture.sample(0, x, y) - 16) * 255.0 / 219.0;
                        const double u = picture.sample(1, x, y) - 128, v = picture.sample(2, x, y) - 128;
                        // The reference is in B, G, R order, the byte order of a BGRA pixel in
                        // memory.
                        const double exact[3] = {luma + cbu * u, luma - cgu * u - cgv * v, luma + crv * v};
                        const std::uint8_t* pixel = &out[std::size_t(4 * (y * width + x))];
                        for (int c = 0; c < 3; ++c)
                            worst = std::max(worst, std::abs(pixel[c] - std::clamp(exact[c], 0.0, 255.0)));
                        // Alpha is always written fully opaque.
                        ASSERT_EQ(pixel[3], 0xFF);
                    }
                // 0.55 is half a level of rounding plus 0.05 left for the converter's fixed-point
                // error.
                EXPECT_LE(worst, 0.55);
                // The first byte after the last pixel must still hold the fill value.
                EXPECT_EQ(out[std::size_t(width) * picture.height * 4], 0xAB);
            }
}

TEST(YuvToBgra, TheVectorAndThePlainVersionGiveTheSamePixels)
{
    // Without the vector path both calls would run the same code, so the comparison would prove
    // nothing.
    if (!vectorYuvConversionAvailable())
        GTEST_SKIP() << "no vector version on this processor";
    for (const MatrixCase& m : matrices) {
        SCOPED_TRACE(m.name);
        // A wide, odd-sized picture so that whole vector runs, a remainder and an odd chroma
        // column all occur in each row.
        const Picture picture(1923, 9, 7);
        const YuvMatrix matrix = yuvMatrix(sws_getCoefficients(m.colourSpace), m.fullRange);
        // Whole buffers are compared, guard tails included, so both paths must also leave the same
        // bytes past the picture.
        EXPECT_EQ(converted(picture, matrix, false), converted(picture, matrix, true));
    }
}

} // namespace
} // namespace dp::media::ffmpeg
