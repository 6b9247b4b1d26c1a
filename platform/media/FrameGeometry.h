#pragma once

#include "platform/media/VideoFrame.h"

#include <QRect>
#include <QSize>
#include <QTransform>

namespace dp::media {

// Which part of a decoded picture is converted, at what size, and where the upright result goes in the output.
// Only the part of the picture that shows is ever converted, and nothing is converted at more pixels than shown.
struct FramePlan {
    QRect sourceCrop;   // in the coded picture
    QSize scaledSize;   // the crop scaled to this, still in the coded orientation
    QSize imageSize;    // the upright image (scaledSize turned by the orientation)
    QRect placement;    // where the image goes in the output
    QTransform turn;    // the orientation without translation (identity for an upright picture)
};

// `orientation` maps the coded picture to the upright one (quarter turns and mirrors); `chromaAlignment` is the
// step a crop's edges keep in the coded picture (2×2 for 4:2:0). An empty output size means the upright size.
FramePlan planFrame(QSize codedSize, const QTransform& orientation, QSize outputSize, VideoGravity gravity,
                    QSize chromaAlignment = QSize(1, 1));

// The upright size scaled down to fit inside `bound`, keeping the aspect ratio; never scaled up. An empty bound
// leaves the size as it is.
QSize fitWithin(QSize size, QSize bound);

} // namespace dp::media
