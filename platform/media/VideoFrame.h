#pragma once

#include "platform/media/MediaTime.h"

#include <QImage>
#include <QRect>

namespace dp::media {

// How a video fills its layer.
enum class VideoGravity {
    resizeAspectFill, // keeps the aspect ratio and covers the layer, cropping the overflow
    resizeAspect,     // keeps the aspect ratio inside the layer, leaving bars
    resize,           // stretches to the layer's shape
};

// One decoded picture, already upright and scaled to the pixels it covers on screen.
struct VideoFrame {
    // QImage::Format_RGB32 (opaque, BGRA bytes in memory).
    QImage image;
    // Where the image goes inside the output size that was asked for (the whole output, or a centred
    // rectangle for resizeAspect).
    QRect placement;
    // On the player's timeline: from the start of the item (or the time sought to), running on across the
    // restarts of a looping item.
    MediaTime presentationTime;
};

} // namespace dp::media
