/*
 * Checks the pool that hands out large pictures of a given size and format from memory blocks it
 * keeps for reuse. A block goes back to the pool when its last picture is released, even when that
 * happens on another thread. Two pictures held at once need two blocks. Small sizes bypass the
 * pool. Pictures stay usable after the pool is gone, and an empty size gives a null picture.
 */
#include "platform/media/FrameBuffers.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace dp::media::ffmpeg {
namespace {

TEST(FrameBuffers, PicturesHaveTheirSizeAndFormatAndTheirMemoryIsUsedAgain)
{
    auto buffers = FrameBuffers::make();
    const QSize size(1920, 1080);
    const uchar* first = nullptr;
    {
        QImage picture = buffers->image(size, QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), size);
        EXPECT_EQ(picture.format(), QImage::Format_RGB32);
        // 1920 pixels of 4 bytes leave rows packed at 7680 bytes with no padding.
        EXPECT_EQ(picture.bytesPerLine(), 1920 * 4);
        picture.fill(QColor(10, 20, 30));
        EXPECT_EQ(picture.pixelColor(1919, 1079), QColor(10, 20, 30));
        // Only the address is kept: the picture is released at the end of the scope so its block
        // can serve the next request.
        first = picture.constBits();
    }
    // Going on another thread, a picture still goes back to its pool.
    QImage second = buffers->image(size, QImage::Format_RGB32);
    EXPECT_EQ(second.constBits(), first);
    // The lambda holds the only reference, so clearing it drops the block on the worker thread;
    // join makes sure that has happened before the next request.
    std::thread([picture = std::move(second)]() mutable { picture = QImage(); }).join();
    QImage third = buffers->image(size, QImage::Format_RGB32);
    EXPECT_EQ(third.constBits(), first);
    // Three pictures, never two at once, so a single block served them all.
    EXPECT_EQ(buffers->blocksMade(), 1);

    // Two at a time need two blocks.
    QImage fourth = buffers->image(size, QImage::Format_RGB32);
    // The third picture still holds the first block, so the fourth needs a new one.
    EXPECT_NE(fourth.constBits(), third.constBits());
    EXPECT_EQ(buffers->blocksMade(), 2);
}

TEST(FrameBuffers, AfterAChangeOfSizeTheNewSizeIsUsedAgain)
{
    auto buffers = FrameBuffers::make();
    {
        std::vector<QImage> before;
        for (int i = 0; i < 4; ++i)
            before.push_back(buffers->image(QSize(1920, 1080), QImage::Format_RGB32));
    }
    // All four were held together, so four blocks were made.
    EXPECT_EQ(buffers->blocksMade(), 4);
    const QSize after(2560, 1440);
    const uchar* first = nullptr;
    {
        QImage picture = buffers->image(after, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(picture.size(), after);
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
        first = picture.constBits();
    }
    // The block freed by the ARGB picture serves again even though the format now differs.
    EXPECT_EQ(buffers->image(after, QImage::Format_RGB32).constBits(), first);
    // Four old blocks plus one: none of the 1920x1080 blocks is used for the larger size.
    EXPECT_EQ(buffers->blocksMade(), 5);
}

TEST(FrameBuffers, SmallPicturesAreOrdinaryPictures)
{
    auto buffers = FrameBuffers::make();
    QImage small = buffers->image(QSize(320, 180), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(small.size(), QSize(320, 180));
    EXPECT_EQ(small.format(), QImage::Format_ARGB32_Premultiplied);
    // A 320x180 picture takes no block from the pool.
    EXPECT_EQ(buffers->blocksMade(), 0);
}

TEST(FrameBuffers, PicturesOutliveTheirPool)
{
    QImage picture;
    {
        auto buffers = FrameBuffers::make();
        picture = buffers->image(QSize(1280, 720), QImage::Format_RGB32);
    }
    picture.fill(Qt::white);
    EXPECT_EQ(picture.pixelColor(1279, 719), QColor(Qt::white));
    // A copy that is changed is a copy: the pool's memory is not written through it.
    QImage copy = picture;
    copy.fill(Qt::black);
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
}

TEST(FrameBuffers, AnEmptySizeGivesNoPicture)
{
    // A zero width is enough to give a null picture.
    EXPECT_TRUE(FrameBuffers::make()->image(QSize(0, 10), QImage::Format_RGB32).isNull());
}

} // namespace
} // namespace dp::media::ffmpeg
