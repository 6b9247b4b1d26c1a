#include "platform/compositor/OverlayPass.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

// The fused pass works on blocks of pixels with a tail one by one: every width must give the same pixels.
TEST(OverlayPassTest, EveryWidthGivesTheSameColourAsTheFormula)
{
    const QColor base(200, 120, 40);
    FusedOverlay overlay;
    overlay.flats = {QColor(0, 0, 255, 64), QColor(0, 0, 0, 51)};
    const double tint = 64 / 255.0;
    const double dim = 51 / 255.0;
    for (int width = 1; width <= 19; ++width) {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(base);
        overlay.apply(image.bits(), image.bytesPerLine(), image.rect(), image.rect());
        for (int x = 0; x < width; ++x) {
            const QColor shown = image.pixelColor(x, 1);
            EXPECT_NEAR(shown.red(), 200 * (1 - tint) * (1 - dim), 1.0) << width << " " << x;
            EXPECT_NEAR(shown.blue(), (40 * (1 - tint) + 255 * tint) * (1 - dim), 1.0) << width << " " << x;
            EXPECT_EQ(shown.alpha(), 255);
        }
    }
}

TEST(OverlayPassTest, AFullVignetteShareKeepsThePixelExactlyAndNoneBlackensIt)
{
    for (const bool withFlat : {false, true}) {
        QImage shade(11, 1, QImage::Format_Grayscale8);
        shade.fill(0);
        shade.scanLine(0)[3] = 255;
        shade.scanLine(0)[9] = 255;
        FusedOverlay overlay;
        overlay.vignette = &shade;
        overlay.vignetteStrength = 1.0;
        if (withFlat)
            overlay.flats = {QColor(0, 0, 0, 0)};
        QImage image(11, 1, QImage::Format_RGB32);
        image.fill(QColor(255, 255, 255));
        overlay.apply(image.bits(), image.bytesPerLine(), image.rect(), image.rect());
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(image.pixelColor(x, 0), (x == 3 || x == 9) ? QColor(Qt::black) : QColor(Qt::white)) << x;
    }
}

TEST(OverlayPassTest, OnlyTheClippedPartChanges)
{
    QImage image(20, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    FusedOverlay overlay;
    overlay.flats = {QColor(0, 0, 0, 255)};
    overlay.apply(image.bits(), image.bytesPerLine(), image.rect(), QRect(5, 1, 10, 2));
    EXPECT_EQ(image.pixelColor(4, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(14, 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(15, 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(7, 0), QColor(Qt::white));
}

} // namespace
} // namespace dp
