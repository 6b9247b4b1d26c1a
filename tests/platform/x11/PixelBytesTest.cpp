/*
 * Checks that fourByteImageBytes gives width × height × 4 only when both sides are positive and
 * the result fits in an int, and nothing otherwise.
 */
#include "platform/x11/PixelBytes.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

TEST(PixelBytesTest, PicturesUpToAnIntOfBytesAreCountedWithoutOverflowAndBiggerOnesRefused)
{
    struct Case {
        QSize size;
        std::optional<qsizetype> bytes;
    };
    // 32767 × 16383 × 4 = 2,147,287,044 fits. 23171² × 4 = 2,147,580,964 is 97,317 over the int
    // limit.
    const Case cases[] = {
        {{1920, 1080}, qsizetype(8294400)},
        {{1, 1}, qsizetype(4)},
        {{7680, 4320}, qsizetype(132710400)},
        {{32767, 16383}, qsizetype(2147287044)}, // just below the limit
        {{23171, 23171}, std::nullopt},          // just above it
        {{40000, 30000}, std::nullopt},          // 4.8e9 bytes: 505,032,704 in int arithmetic
        {{65535, 65535}, std::nullopt},
        {{0, 1080}, std::nullopt},
        {{1920, -1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fourByteImageBytes(c.size), c.bytes) << c.size.width() << "x" << c.size.height();
}

} // namespace
} // namespace dp
