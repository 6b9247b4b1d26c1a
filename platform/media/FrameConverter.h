#pragma once

// Converts decoded pictures to upright BGRA images: with swscale, or our own converter for 4:2:0 pictures at
// their own size. Internal to the FFmpeg adapter.

#include "platform/media/FfmpegSupport.h"
#include "platform/media/FrameBuffers.h"
#include "platform/media/FrameGeometry.h"

#include <QImage>

namespace dp::media::ffmpeg {

class FrameConverter {
public:
    // The plan for a decoded picture (its chroma grid taken from its pixel format).
    static FramePlan plan(const AVFrame& frame, const QTransform& orientation, QSize outputSize,
                          VideoGravity gravity);

    // Crops, scales and converts in one swscale pass straight into a QImage::Format_RGB32 image, then turns it
    // upright. A null image when the picture can't be converted.
    QImage convert(const AVFrame& frame, const FramePlan& plan);
    // The same pass straight into a 32-bit picture whose top left pixel is at `bits` (the picture is left in
    // the coded orientation: for a plan without a turn). Writes plan.scaledSize pixels and nothing else.
    bool convertInto(const AVFrame& frame, const FramePlan& plan, uchar* bits, qsizetype bytesPerLine);

private:
    std::shared_ptr<FrameBuffers> buffers_ = FrameBuffers::make();
    ScalerPtr scaler_;
    ScalerPtr reducer_;  // for large reductions: YUV to smaller YUV first
    FramePtr reduced_;
    // The colour settings the scaler was last given (setting them rebuilds its tables).
    const SwsContext* configuredScaler_ = nullptr;
    int matrix_ = -1;
    bool fullRange_ = false;
};

} // namespace dp::media::ffmpeg
