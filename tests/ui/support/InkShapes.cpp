/*
 * Finds what is drawn on a picture and compares two such finds. inkShape takes the most frequent
 * colour as the background, measures each pixel's luminance distance from it, and marks the pixels
 * beyond half the strongest distance in a grayscale mask cropped to them. agreement slides one
 * mask over the other by up to a pixel each way and keeps the best overlap ratio.
 */
#include "tests/ui/support/InkShapes.h"

#include <QHash>
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace dp::test {

namespace {

int luminance(QRgb pixel)
{
    // Weights add up to 1000, so white gives 255 and black 0; pure red (255, 0, 0) gives 76.
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

} // namespace

QImage inkShape(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            std::tie(background, most) = std::pair(it.key(), it.value());
    const int base = luminance(background);
    int strongest = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strongest = std::max(strongest, std::abs(luminance(picture.pixel(x, y)) - base));
    // Under 24 levels of contrast nothing counts as ink, so a flat or nearly flat picture gives a
    // null image.
    if (strongest < 24)
        return {};
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    QRect inked;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (std::abs(luminance(picture.pixel(x, y)) - base) * 2 > strongest) {
                mask.setPixel(x, y, 255);
                inked |= QRect(x, y, 1, 1);
            }
    // The strongest pixel always passes the test, so the crop is never empty here.
    return mask.copy(inked);
}

double agreement(const QImage& a, const QImage& b)
{
    double best = 0;
    const int width = std::max(a.width(), b.width()) + 2;
    const int height = std::max(a.height(), b.height()) + 2;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int same = 0, inked = 0;
            // The scan reaches one pixel past each edge of the larger mask, so shifted pixels
            // still count; valid() makes reads outside a mask count as blank.
            for (int y = -1; y < height; ++y)
                for (int x = -1; x < width; ++x) {
                    const bool inA = a.valid(x, y) && qGray(a.pixel(x, y)) > 0;
                    const bool inB = b.valid(x - dx, y - dy) && qGray(b.pixel(x - dx, y - dy)) > 0;
                    inked += inA || inB;
                    same += inA && inB;
                }
            // Two empty masks never have ink, and the result stays 0.
            if (inked > 0)
                best = std::max(best, double(same) / inked);
        }
    return best;
}

} // namespace dp::test
