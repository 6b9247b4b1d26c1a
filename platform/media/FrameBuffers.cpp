#include "platform/media/FrameBuffers.h"

#include <cstdint>
#include <sys/mman.h>

namespace dp::media::ffmpeg {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kKeptBlocks = 4; // a player's pictures in flight: converted, waiting, shown, drawn

std::size_t roundedUp(std::size_t length, std::size_t step)
{
    return (length + step - 1) / step * step;
}

// Anonymous memory starting on a huge-page boundary, offered to the system for huge pages.
void* mapBlock(std::size_t length)
{
    const std::size_t padded = length + kHugePage;
    void* mapped = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<char*>(mapped);
    auto* aligned = reinterpret_cast<char*>(roundedUp(reinterpret_cast<std::uintptr_t>(start), kHugePage));
    if (aligned > start)
        ::munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = padded - static_cast<std::size_t>(aligned - start) - length;
    if (tail > 0)
        ::munmap(aligned + length, tail);
    ::madvise(aligned, length, MADV_HUGEPAGE); // a hint: without huge pages the memory is still reused
    return aligned;
}

} // namespace

struct FrameBuffers::Lease {
    std::shared_ptr<FrameBuffers> pool;
    Block block;
};

FrameBuffers::~FrameBuffers()
{
    for (const Block& block : free_)
        ::munmap(block.memory, block.length);
}

QImage FrameBuffers::image(QSize size, QImage::Format format)
{
    if (size.isEmpty())
        return {};
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine * size.height());
    if (bytes < kHugePage) // small pictures (thumbnails, stills) are cheap to make and would waste most of a block
        return QImage(size, format);
    Block block = take(roundedUp(bytes, kHugePage));
    if (!block.memory)
        return QImage(size, format);
    auto* lease = new Lease{shared_from_this(), block};
    return QImage(static_cast<uchar*>(block.memory), size.width(), size.height(), bytesPerLine, format,
                  &FrameBuffers::release, lease);
}

int FrameBuffers::blocksMade() const
{
    std::lock_guard lock(mutex_);
    return blocksMade_;
}

FrameBuffers::Block FrameBuffers::take(std::size_t length)
{
    std::vector<Block> stale;
    {
        std::lock_guard lock(mutex_);
        for (auto it = free_.begin(); it != free_.end(); ++it) {
            if (it->length == length) {
                const Block block = *it;
                free_.erase(it);
                return block;
            }
        }
        // Pictures of another size are no longer asked for (the output changed size): their blocks would only
        // take the places of the new size's.
        stale.swap(free_);
    }
    for (const Block& block : stale)
        ::munmap(block.memory, block.length);
    Block block{mapBlock(length), length};
    if (block.memory) {
        std::lock_guard lock(mutex_);
        ++blocksMade_;
    }
    return block;
}

void FrameBuffers::giveBack(Block block)
{
    {
        std::lock_guard lock(mutex_);
        if (free_.size() < kKeptBlocks) {
            free_.push_back(block);
            return;
        }
    }
    ::munmap(block.memory, block.length);
}

void FrameBuffers::release(void* lease)
{
    auto* held = static_cast<Lease*>(lease);
    held->pool->giveBack(held->block);
    delete held;
}

} // namespace dp::media::ffmpeg
