/*
 * Converts a decoded frame through the item's shared converter, under its mutex, either straight
 * into a caller's buffer or once into a kept image.
 */
#include "platform/media/UnconvertedFrame.h"

namespace dp::media::ffmpeg {

bool UnconvertedFrame::convertInto(uchar* bits, qsizetype bytesPerLine) const
{
    // Direct conversion is done only for plans with no turn.
    if (!plan_.turn.isIdentity())
        return false;
    std::lock_guard lock(converter_->mutex);
    return converter_->converter.convertInto(*frame_, plan_, bits, bytesPerLine);
}

QImage UnconvertedFrame::image() const
{
    std::lock_guard lock(converter_->mutex);
    // A failed conversion is not retried, and its null image is kept.
    if (!imageTried_) {
        imageTried_ = true;
        image_ = converter_->converter.convert(*frame_, plan_);
    }
    return image_;
}

} // namespace dp::media::ffmpeg
