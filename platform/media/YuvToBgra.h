#pragma once

// Converts 8-bit 4:2:0 pictures to BGRA at their own size, vectorised. Internal to the FFmpeg adapter.

#include <cstddef>
#include <cstdint>

namespace dp::media::ffmpeg {

// The matrix of a YUV-to-RGB conversion in fixed point, every factor in units of 1/8192: with the luma offset
// taken off and the chroma centred, R = cy·Y + crv·V, G = cy·Y − cgu·U − cgv·V, B = cy·Y + cbu·U.
struct YuvMatrix {
    std::int16_t lumaOffset = 16;
    std::int16_t cy = 0;
    std::int16_t crv = 0;
    std::int16_t cbu = 0;
    std::int16_t cgu = 0;
    std::int16_t cgv = 0;
};

// The matrix for swscale's coefficients {crv, cbu, cgu, cgv} (16.16, as sws_getCoefficients gives them, which are
// those of limited-range chroma) and the picture's range.
YuvMatrix yuvMatrix(const int coefficients[4], bool fullRange);

struct YuvPlanes {
    const std::uint8_t* data[3] = {};
    std::ptrdiff_t stride[3] = {};
};

// True where the vectorised conversion runs (AVX2); elsewhere swscale's own converters are faster than the plain
// version below.
bool vectorYuvConversionAvailable();

// Converts `width` × `height` pixels of a 4:2:0 picture (chroma planes of ⌈width/2⌉ × ⌈height/2⌉) into opaque BGRA
// pixels, each within half a level of the exact conversion. `plainOnly` runs the plain version everywhere (which
// gives the same pixels, to the bit).
void convertYuv420ToBgra(const YuvPlanes& planes, int width, int height, const YuvMatrix& matrix,
                         std::uint8_t* out, std::ptrdiff_t outStride, bool plainOnly = false);

} // namespace dp::media::ffmpeg
