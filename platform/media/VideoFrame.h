#pragma once

#include "platform/media/MediaTime.h"

#include <QImage>
#include <QRect>
#include <memory>

namespace dp::media {

// How a video fills its layer.
enum class VideoGravity {
    resizeAspectFill, // keeps the aspect ratio and covers the layer, cropping the overflow
    resizeAspect,     // keeps the aspect ratio inside the layer, leaving bars
    resize,           // stretches to the layer's shape
};

// A decoded picture whose conversion waits until it is drawn, so that it can be converted and scaled straight
// into the picture that goes on the screen, with no frame-sized copy on the way.
class UnconvertedPicture {
public:
    virtual ~UnconvertedPicture() = default;
    // The size of the converted picture.
    virtual QSize size() const = 0;
    // Converts into a 32-bit picture (BGRA bytes) whose top left pixel is at `bits`, every pixel opaque. False
    // when it could not; nothing else is written outside the size() pixels.
    virtual bool convertInto(uchar* bits, qsizetype bytesPerLine) const = 0;
    // The converted picture (QImage::Format_RGB32), made on the first call and kept; null when it could not.
    virtual QImage image() const = 0;
};

// One decoded picture, already upright and scaled to the pixels it covers on screen.
struct VideoFrame {
    // QImage::Format_RGB32 (opaque, BGRA bytes in memory). Null while `unconverted` is set.
    QImage image;
    // Where the image goes inside the output size that was asked for (the whole output, or a centred
    // rectangle for resizeAspect).
    QRect placement;
    // On the player's timeline: from the start of the item (or the time sought to), running on across the
    // restarts of a looping item.
    MediaTime presentationTime;
    // Instead of `image`, for a player told to leave the conversion to where the frame is drawn.
    std::shared_ptr<const UnconvertedPicture> unconverted;

    QSize size() const { return unconverted ? unconverted->size() : image.size(); }
    // `image`, or the unconverted picture converted.
    QImage picture() const { return unconverted ? unconverted->image() : image; }
};

} // namespace dp::media
