/*
 * Works out which part of a coded picture to convert, and at what size, so that its upright form
 * fills, fits or is cropped into the output according to the gravity. planFrame works in upright
 * coordinates to choose the visible rectangle and image size. It then maps the visible part back
 * into coded coordinates and widens it to the chroma grid. fitWithin is a separate shrink-to-fit
 * used for still pictures.
 */
#include "platform/media/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace dp::media {

namespace {

int roundedSide(double value)
{
    // At least 1, so an extreme aspect ratio never yields an empty side.
    return std::max(1, static_cast<int>(std::lround(value)));
}

int alignDown(double value, int step)
{
    // The 1e-9 absorbs floating error: 3.9999999999 at step 2 aligns down to 4, not 2.
    return static_cast<int>(std::floor(value / step + 1e-9)) * step;
}

int alignUp(double value, int step)
{
    // Likewise 4.0000000001 at step 2 aligns up to 4, not 6.
    return static_cast<int>(std::ceil(value / step - 1e-9)) * step;
}

} // namespace

QSize fitWithin(QSize size, QSize bound)
{
    if (size.isEmpty() || !bound.isValid() || bound.isEmpty())
        return size;
    // With 1.0 in the minimum the scale never grows: 1920×1080 in 640×640 gives min(1, 0.333,
    // 0.593) = 0.333, so 640×360.
    const double scale = std::min({1.0, double(bound.width()) / size.width(), double(bound.height()) / size.height()});
    if (scale >= 1.0)
        return size;
    return QSize(std::min(bound.width(), roundedSide(size.width() * scale)),
                 std::min(bound.height(), roundedSide(size.height() * scale)));
}

FramePlan planFrame(QSize codedSize, const QTransform& orientation, QSize outputSize, VideoGravity gravity,
                    QSize chromaAlignment)
{
    FramePlan plan;
    if (codedSize.isEmpty())
        return plan;
    plan.turn = QTransform(orientation.m11(), orientation.m12(), orientation.m21(), orientation.m22(), 0, 0);
    // A quarter turn has m11 = 0, and a plain or mirrored picture has ±1; below 0.5 tells them
    // apart.
    const bool quarterTurn = std::abs(orientation.m11()) < 0.5;
    // The turn's own translation belongs to this picture size (a header may state another size than the codec).
    const QRectF turned = plan.turn.mapRect(QRectF(QPointF(0, 0), QSizeF(codedSize)));
    // Maps coded coordinates into an upright box whose corner is at 0,0 for this coded size.
    const QTransform toUpright = plan.turn * QTransform::fromTranslate(-turned.left(), -turned.top());
    const QSize upright = quarterTurn ? codedSize.transposed() : codedSize;
    const QSize output = outputSize.isValid() && !outputSize.isEmpty() ? outputSize : upright;

    QRectF visible(QPointF(0, 0), QSizeF(upright));
    switch (gravity) {
    case VideoGravity::resize:
        plan.imageSize = output;
        plan.placement = QRect(QPoint(0, 0), output);
        break;
    case VideoGravity::resizeAspect: {
        const double scale = std::min(double(output.width()) / upright.width(),
                                      double(output.height()) / upright.height());
        // For 1920×1080 into 1000×1000, the scale is 0.5208, giving 1000×563 (562.5 rounded),
        // placed at y = (1000 − 563) / 2 = 218.
        plan.imageSize = QSize(std::min(output.width(), roundedSide(upright.width() * scale)),
                               std::min(output.height(), roundedSide(upright.height() * scale)));
        plan.placement = QRect(QPoint((output.width() - plan.imageSize.width()) / 2,
                                      (output.height() - plan.imageSize.height()) / 2),
                               plan.imageSize);
        break;
    }
    case VideoGravity::resizeAspectFill: {
        // For 1920×1080 into 1000×1000, the scale is max(0.5208, 0.9259) = 0.9259, so 1080×1080 of
        // the upright picture shows, starting at x = 420.
        const double scale = std::max(double(output.width()) / upright.width(),
                                      double(output.height()) / upright.height());
        const QSizeF shown(output.width() / scale, output.height() / scale);
        visible = QRectF(QPointF((upright.width() - shown.width()) / 2, (upright.height() - shown.height()) / 2),
                         shown);
        plan.imageSize = output;
        plan.placement = QRect(QPoint(0, 0), output);
        break;
    }
    }

    // Back into the coded picture, edges moved outwards onto the chroma grid.
    const QRectF coded = toUpright.inverted().mapRect(visible);
    const int stepX = std::max(1, chromaAlignment.width());
    const int stepY = std::max(1, chromaAlignment.height());
    // right and bottom are exclusive edges here; the clamps keep the crop inside the coded picture
    // and at least one pixel wide and high.
    const int left = std::clamp(alignDown(coded.left(), stepX), 0, codedSize.width());
    const int top = std::clamp(alignDown(coded.top(), stepY), 0, codedSize.height());
    const int right = std::clamp(alignUp(coded.right(), stepX), left + 1, codedSize.width());
    const int bottom = std::clamp(alignUp(coded.bottom(), stepY), top + 1, codedSize.height());
    // QRect's corner form is inclusive, hence the − 1.
    plan.sourceCrop = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    plan.scaledSize = quarterTurn ? plan.imageSize.transposed() : plan.imageSize;
    return plan;
}

} // namespace dp::media
