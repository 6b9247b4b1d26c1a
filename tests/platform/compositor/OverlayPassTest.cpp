/*
 * Checks FusedOverlay, which lays flat colours and a vignette over an RGB32 buffer in one pass,
 * against the colours of the overlays applied one by one. apply writes only the pixels inside its
 * clip rectangle, either in place or reading from a source buffer. fold builds a FoldedLayer from
 * the vignette and the flats marked steady; with folded set, apply draws from that layer and the
 * remaining flats. The tests compare the pass with a closed formula, with clipping, with its own
 * unfolded result, and across widths that take the block and one-by-one paths.
 */
#include "platform/compositor/OverlayPass.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace dp {
namespace {

// The fused pass works on blocks of pixels with a tail one by one: every width must give the same pixels.
TEST(OverlayPassTest, EveryWidthGivesTheSameColourAsTheFormula)
{
    const QColor base(200, 120, 40);
    FusedOverlay overlay;
    // Flats are drawn in list order: a blue tint of alpha 64, then black of alpha 51.
    overlay.flats = {QColor(0, 0, 255, 64), QColor(0, 0, 0, 51)};
    const double tint = 64 / 255.0;
    const double dim = 51 / 255.0;
    // Widths 1 to 19 cover rows shorter than 8, rows between 8 and 16, and rows past 16.
    for (int width = 1; width <= 19; ++width) {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(base);
        overlay.apply(image.bits(), image.bytesPerLine(), image.rect(), image.rect());
        // Row 1 rather than row 0, so a wrong bytesPerLine step would show.
        for (int x = 0; x < width; ++x) {
            const QColor shown = image.pixelColor(x, 1);
            // Tint then black: red 200·(191/255)·(204/255) ≈ 119.8 and blue (40·191/255 +
            // 255·64/255)·204/255 ≈ 75.2, each within one level.
            EXPECT_NEAR(shown.red(), 200 * (1 - tint) * (1 - dim), 1.0) << width << " " << x;
            EXPECT_NEAR(shown.blue(), (40 * (1 - tint) + 255 * tint) * (1 - dim), 1.0) << width << " " << x;
            EXPECT_EQ(shown.alpha(), 255);
        }
    }
}

TEST(OverlayPassTest, AFullVignetteShareKeepsThePixelExactlyAndNoneBlackensIt)
{
    // Runs with and without a flat; the flat is fully transparent, so it must change nothing.
    for (const bool withFlat : {false, true}) {
        QImage shade(11, 1, QImage::Format_Grayscale8);
        shade.fill(0);
        // Share 255 at columns 3 and 9 and 0 elsewhere: at strength 1 the full share turns white
        // to black and no share leaves white exactly.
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
    // The clip covers columns 5 to 14 and rows 1 to 2; the checks sit on both sides of its edges.
    overlay.apply(image.bits(), image.bytesPerLine(), image.rect(), QRect(5, 1, 10, 2));
    EXPECT_EQ(image.pixelColor(4, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(5, 1), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(14, 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(15, 2), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(7, 0), QColor(Qt::white));
}

// The vignette and the steady flats folded into one layer give the pixels of the overlays applied one by one,
// whichever flats move, drawn in place or from a source picture.
TEST(OverlayPassTest, TheFoldedLayerGivesThePixelsOfTheOverlays)
{
    // Share and picture vary by pixel so a mix-up of position, channel or row shows; the modular
    // formulas are only patterns.
    QImage shade(37, 5, QImage::Format_Grayscale8);
    for (int y = 0; y < shade.height(); ++y)
        for (int x = 0; x < shade.width(); ++x)
            shade.scanLine(y)[x] = static_cast<uchar>((x * 7 + y * 53) % 256);
    QImage picture(shade.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 13) % 256, (y * 40 + x) % 256, 255 - (x * 5) % 256));
    // steady marks which of the two flats fold() takes in; the others are applied after the folded
    // layer.
    const struct {
        const char* name;
        std::vector<bool> steady;
        bool fromSource;
    } cases[] = {
        {"all steady", {true, true}, false},
        {"the dim moving", {true, false}, false},
        {"none steady", {false, false}, false},
        {"from a source", {true, false}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FusedOverlay overlay;
        overlay.vignette = &shade;
        overlay.vignetteStrength = 0.41;
        overlay.flats = {QColor(58, 21, 0, 64), QColor(0, 0, 0, 90)};
        overlay.steadyFlats = c.steady;
        QImage unfolded = picture.copy();
        // The reference is drawn before folded is set, so it uses the plain pass.
        overlay.apply(unfolded.bits(), unfolded.bytesPerLine(), unfolded.rect(), unfolded.rect());
        const FoldedLayer folded = overlay.fold();
        overlay.folded = &folded;
        // From a source the destination starts uninitialised, so every pixel must come from the
        // source picture.
        QImage shown = c.fromSource ? QImage(picture.size(), QImage::Format_RGB32) : picture.copy();
        overlay.apply(shown.bits(), shown.bytesPerLine(), shown.rect(), shown.rect(),
                      c.fromSource ? picture.constBits() : nullptr, picture.bytesPerLine());
        int worst = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = unfolded.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        // At most one level of difference per channel is accepted.
        EXPECT_LE(worst, 1);
    }
}

// Rows go through in blocks of sixteen and of eight pixels and a tail one by one: a pass over the whole width gives
// to the bit the pixels of passes clipped to one column each (which only the one-by-one code draws), with a
// vignette, a folded layer or flat colours only, in place or from a source picture.
TEST(OverlayPassTest, TheBlocksGiveThePixelsOfThePixelByPixelPass)
{
    // Widths at and around 8, 16 and 32, plus 53, put rows through whole blocks and through blocks
    // with tails.
    for (const int width : {8, 16, 17, 31, 32, 53}) {
        QImage shade(width, 3, QImage::Format_Grayscale8);
        QImage picture(shade.size(), QImage::Format_RGB32);
        for (int y = 0; y < shade.height(); ++y)
            for (int x = 0; x < width; ++x) {
                shade.scanLine(y)[x] = static_cast<uchar>((x * 29 + y * 71) % 256);
                picture.setPixel(x, y, qRgb((x * 37) % 256, (y * 90 + x * 3) % 256, 255 - (x * 11) % 256));
            }
        for (const char* kind : {"vignette", "folded", "flats"})
            for (const bool fromSource : {false, true}) {
                SCOPED_TRACE(std::string(kind) + (fromSource ? " from a source" : "") + " width " + std::to_string(width));
                FusedOverlay overlay;
                overlay.flats = {QColor(58, 21, 0, 64), QColor(0, 0, 0, 90)};
                // Declared outside the if so the pointer stored in folded stays valid for every
                // draw below.
                FoldedLayer folded;
                if (std::string(kind) != "flats") {
                    overlay.vignette = &shade;
                    overlay.vignetteStrength = 0.63;
                }
                if (std::string(kind) == "folded") {
                    overlay.steadyFlats = {true, false};
                    folded = overlay.fold();
                    overlay.folded = &folded;
                }
                auto draw = [&](const QRect& clip) {
                    QImage shown = picture.copy();
                    // A transparent fill lets any pixel the pass fails to write from the source
                    // show in the comparison.
                    if (fromSource)
                        shown.fill(Qt::transparent);
                    overlay.apply(shown.bits(), shown.bytesPerLine(), shown.rect(), clip,
                                  fromSource ? picture.constBits() : nullptr, picture.bytesPerLine());
                    return shown;
                };
                const QImage whole = draw(picture.rect());
                // Starts transparent and collects, column by column, the pixel each one-column
                // pass writes.
                QImage columns = whole.copy();
                columns.fill(Qt::transparent);
                for (int x = 0; x < width; ++x) {
                    const QImage column = draw(QRect(x, 0, 1, picture.height()));
                    for (int y = 0; y < picture.height(); ++y)
                        columns.setPixel(x, y, column.pixel(x, y));
                }
                // Exact equality: the blocks must match the one-by-one path bit for bit.
                EXPECT_EQ(whole, columns);
            }
    }
}

} // namespace
} // namespace dp
