#pragma once

// Memory for converted pictures. Internal to the FFmpeg adapter.

#include <QImage>
#include <QSize>
#include <memory>
#include <mutex>
#include <vector>

namespace dp::media::ffmpeg {

// Pictures whose memory is kept and handed out again as they come and go, in blocks of whole huge pages where
// the system offers them: a new screen-sized picture otherwise costs a page fault per 4 KiB on its first
// writing, which on a virtual machine can take longer than converting the picture. A picture goes back to its
// pool when its last copy goes, on whatever thread; the pool lasts as long as a picture of it does.
class FrameBuffers : public std::enable_shared_from_this<FrameBuffers> {
public:
    static std::shared_ptr<FrameBuffers> make() { return std::shared_ptr<FrameBuffers>(new FrameBuffers()); }
    ~FrameBuffers();
    FrameBuffers(const FrameBuffers&) = delete;
    FrameBuffers& operator=(const FrameBuffers&) = delete;

    // A picture of this size and 32-bit format; null when no memory could be had. Pictures smaller than a huge
    // page are ordinary pictures, not kept.
    QImage image(QSize size, QImage::Format format);

    int blocksMade() const;

private:
    struct Block {
        void* memory = nullptr;
        std::size_t length = 0;
    };
    struct Lease;

    FrameBuffers() = default;
    Block take(std::size_t length);
    void giveBack(Block block);
    static void release(void* lease);

    mutable std::mutex mutex_;
    std::vector<Block> free_;
    int blocksMade_ = 0;
};

} // namespace dp::media::ffmpeg
