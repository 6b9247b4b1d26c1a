/*
 * Turns a decoded frame into a 32-bit BGRA picture. plan finds the crop and size on the frame's
 * chroma grid. convertInto crops a reference to the frame, may first shrink it in its own YUV
 * format, then converts it with the vector 4:2:0 converter or with swscale. convert runs that pass
 * into a pooled image and then applies the plan's turn. A converter keeps its scaler, reducer,
 * reduced frame and last colour settings between calls, so pictures of one size and format reuse
 * them rather than rebuilding them.
 */
#include "platform/media/FrameConverter.h"

#include "platform/media/YuvToBgra.h"

#include <limits>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace dp::media::ffmpeg {

namespace {

// The deprecated full-range formats, as their plain formats plus a full-range flag.
AVPixelFormat plainFormat(AVPixelFormat format, bool& fullRange)
{
    // Only the four J formats are mapped; for any other format fullRange keeps the caller's value,
    // so a J format always ends up full range whatever the frame's colour range tag says.
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: fullRange = true; return AV_PIX_FMT_YUV440P;
    default: return format;
    }
}

// Picks swscale's coefficient set from the frame's colour space tag; for an untagged frame,
// 1280×720 gets BT.709 and 720×480 gets BT.601.
int colourMatrix(const AVFrame& frame)
{
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return SWS_CS_ITU601;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default: return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601; // untagged: HD or SD by size
    }
}

} // namespace

FramePlan FrameConverter::plan(const AVFrame& frame, const QTransform& orientation, QSize outputSize,
                               VideoGravity gravity)
{
    QSize alignment(1, 1);
    // The step is the chroma subsampling: a 4:2:0 format has log2_chroma_w = log2_chroma_h = 1,
    // giving 2×2, so crop edges stay on whole chroma samples; an unknown format keeps 1×1.
    if (const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format)))
        alignment = QSize(1 << descriptor->log2_chroma_w, 1 << descriptor->log2_chroma_h);
    return planFrame(QSize(frame.width, frame.height), orientation, outputSize, gravity, alignment);
}

QImage FrameConverter::convert(const AVFrame& frame, const FramePlan& plan)
{
    // An empty plan, as planFrame returns for an empty coded size, gives a null image without
    // asking the pool for memory.
    if (plan.scaledSize.isEmpty())
        return {};
    // For pictures of 2 MiB or more, bits() points into a block of the pool, which gets the block
    // back when the last copy of this image goes.
    QImage image = buffers_->image(plan.scaledSize, QImage::Format_RGB32);
    if (image.isNull() || !convertInto(frame, plan, image.bits(), image.bytesPerLine()))
        return {};
    if (!plan.turn.isIdentity())
        image = image.transformed(plan.turn);
    return image;
}

bool FrameConverter::convertInto(const AVFrame& frame, const FramePlan& plan, uchar* bits, qsizetype bytesPerLine)
{
    // swscale takes strides as int, hence the upper bound; the lower bound makes each row hold
    // scaledSize.width() four-byte pixels.
    if (frame.width <= 0 || frame.height <= 0 || plan.scaledSize.isEmpty() || plan.sourceCrop.isEmpty() || !bits
        || bytesPerLine < qsizetype(plan.scaledSize.width()) * 4 || bytesPerLine > std::numeric_limits<int>::max())
        return false;
    // A new reference to the same buffers: cropping it only moves its data pointers and sizes, and
    // the caller's frame is left as it was.
    FramePtr cropped = referenceTo(frame);
    if (!cropped)
        return false;
    cropped->crop_left = static_cast<std::size_t>(plan.sourceCrop.left());
    cropped->crop_top = static_cast<std::size_t>(plan.sourceCrop.top());
    // The crop fields count pixels cut from each edge, and QRect::right() is inclusive: a
    // 1920-wide frame with a crop of columns 0..1919 cuts 1920 − 1919 − 1 = 0.
    cropped->crop_right = static_cast<std::size_t>(frame.width - plan.sourceCrop.right() - 1);
    cropped->crop_bottom = static_cast<std::size_t>(frame.height - plan.sourceCrop.bottom() - 1);
    // The unaligned flag keeps the left and top offsets exactly where the plan put them instead of
    // moving them for pointer alignment.
    if (av_frame_apply_cropping(cropped.get(), AV_FRAME_CROP_UNALIGNED) < 0)
        return false;

    bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    AVPixelFormat source = plainFormat(static_cast<AVPixelFormat>(frame.format), fullRange);
    const int width = plan.scaledSize.width();
    const int height = plan.scaledSize.height();

    // A large reduction is done in the picture's own format first, then converted at the final size: swscale's
    // YUV scaler and its unscaled YUV-to-RGB converter together take less time than its scaling RGB output.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(source);
    const bool planarYuv = descriptor && (descriptor->flags & AV_PIX_FMT_FLAG_PLANAR)
                           && !(descriptor->flags & AV_PIX_FMT_FLAG_RGB);
    // Only planar YUV, and only when the crop is at least 1.5 times the target both ways: a
    // 1920×1080 crop to 640×360 qualifies, to 1600×900 it does not (1080 < 1350).
    if (planarYuv && cropped->width >= width * 3 / 2 && cropped->height >= height * 3 / 2) {
        // sws_getCachedContext keeps the context when its parameters match and otherwise replaces
        // it; it can return null, which the check below catches.
        reducer_.reset(sws_getCachedContext(reducer_.release(), cropped->width, cropped->height, source, width, height,
                                            source, SWS_BILINEAR, nullptr, nullptr, nullptr));
        // reduced_ is kept across calls and allocated again only when the target size or format
        // changes.
        if (!reduced_ || reduced_->width != width || reduced_->height != height || reduced_->format != source) {
            reduced_ = makeFrame();
            reduced_->width = width;
            reduced_->height = height;
            reduced_->format = source;
            if (av_frame_get_buffer(reduced_.get(), 0) < 0) {
                // Cleared on failure so that the next call allocates it afresh rather than using a
                // frame without buffers.
                reduced_.reset();
                return false;
            }
        }
        if (!reducer_ || sws_scale(reducer_.get(), cropped->data, cropped->linesize, 0, cropped->height,
                                   reduced_->data, reduced_->linesize) <= 0)
            return false;
        av_frame_unref(cropped.get());
        // From here cropped refers to reduced_'s buffers at the final size, so the same-size paths
        // below take the reduced picture.
        if (av_frame_ref(cropped.get(), reduced_.get()) < 0)
            return false;
    }

    const bool sameSize = cropped->width == width && cropped->height == height;
    const int matrix = colourMatrix(frame);
    // The fast path needs exactly YUV420P (a J format counts after plainFormat), no scaling and
    // vector support at run time.
    if (sameSize && source == AV_PIX_FMT_YUV420P && vectorYuvConversionAvailable()) {
        // Our own converter is faster than swscale's for the most common pictures, and rounds exactly.
        YuvPlanes planes;
        for (int p = 0; p < 3; ++p) {
            planes.data[p] = cropped->data[p];
            planes.stride[p] = cropped->linesize[p];
        }
        convertYuv420ToBgra(planes, width, height, yuvMatrix(sws_getCoefficients(matrix), fullRange), bits, bytesPerLine);
        return true;
    }
    // swscale's fast unscaled YUV-to-RGB converters work in steps of 16 pixels: at other widths they leave the
    // last columns unwritten or write past the end of the row. Its exact converter handles every width.
    const int flags = sameSize ? (width % 16 == 0 ? SWS_POINT : SWS_POINT | SWS_ACCURATE_RND) : SWS_BILINEAR;
    scaler_.reset(sws_getCachedContext(scaler_.release(), cropped->width, cropped->height, source, width, height,
                                       AV_PIX_FMT_BGRA, flags, nullptr, nullptr, nullptr));
    if (!scaler_)
        return false;
    // Colour details are set again only when the context or the input colours change; output is
    // full range with default coefficients, brightness 0, and contrast and saturation 1 << 16 (1.0
    // in 16.16).
    if (scaler_.get() != configuredScaler_ || matrix != matrix_ || fullRange != fullRange_) {
        sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(matrix), fullRange ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        configuredScaler_ = scaler_.get();
        matrix_ = matrix;
        fullRange_ = fullRange;
    }

    // BGRA is one packed plane, so only the first pointer and stride are used.
    uint8_t* const destination[4] = {bits, nullptr, nullptr, nullptr};
    const int destinationStride[4] = {static_cast<int>(bytesPerLine), 0, 0, 0};
    // Succeeds when swscale reports at least one output row written.
    return sws_scale(scaler_.get(), cropped->data, cropped->linesize, 0, cropped->height, destination,
                     destinationStride) > 0;
}

} // namespace dp::media::ffmpeg
