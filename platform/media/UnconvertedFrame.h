#pragma once

// Decoded pictures converted where they are drawn. Internal to the FFmpeg adapter.

#include "platform/media/FrameConverter.h"
#include "platform/media/VideoFrame.h"

#include <mutex>

namespace dp::media::ffmpeg {

// A converter that the pictures of one item share, so that its scaler is made once; any thread, one conversion
// at a time.
struct SharedConverter {
    std::mutex mutex;
    FrameConverter converter;
};

// A decoded picture and the plan to convert it, converted only when it is drawn.
class UnconvertedFrame final : public UnconvertedPicture {
public:
    UnconvertedFrame(std::shared_ptr<const AVFrame> frame, const FramePlan& plan,
                     std::shared_ptr<SharedConverter> converter)
        : frame_(std::move(frame)), plan_(plan), converter_(std::move(converter))
    {
    }

    QSize size() const override { return plan_.imageSize; }
    bool convertInto(uchar* bits, qsizetype bytesPerLine) const override;
    QImage image() const override;

private:
    const std::shared_ptr<const AVFrame> frame_;
    const FramePlan plan_;
    const std::shared_ptr<SharedConverter> converter_;
    mutable QImage image_; // under the converter's mutex
    mutable bool imageTried_ = false;
};

} // namespace dp::media::ffmpeg
