/*
 * Runs real video files through VideoThumbnails on an FFmpeg media engine and checks the size,
 * orientation and failure result of the thumbnails it makes. Clips come from test::clipPath by
 * ClipSpec; the fixture turns the asynchronous callback into a wait, and every request is bounded
 * by 640.
 */
#include "library/VideoThumbnails.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dp {
namespace {

using test::ClipSpec;

class RealThumbnailsTest : public ::testing::Test {
protected:
    std::optional<QImage> thumbnailOf(const QString& path)
    {
        // The outer optional tells whether the callback has run; the inner one is the thumbnail or
        // none. After a timeout the result is none too, with the failed wait recorded.
        std::optional<std::optional<QImage>> result;
        thumbnails.generateThumbnail(QUrl::fromLocalFile(path), 640,
                                     [&](std::optional<QImage> image) { result = image; });
        EXPECT_TRUE(test::waitUntil([&] { return result.has_value(); }, 20000));
        return result.value_or(std::nullopt);
    }

    // Members are built in this order and destroyed in reverse, so the scheduler and pool exist
    // before the engine and thumbnails that take them and outlive them.
    QObject context;
    QtScheduler scheduler{&context};
    ThreadPoolExecutor background;
    media::FfmpegMediaEngine engine{scheduler, background};
    VideoThumbnails thumbnails{engine, scheduler, background};
};

TEST_F(RealThumbnailsTest, fourKVideoComesDownToTheBound)
{
    ClipSpec spec;
    spec.size = QSize(3840, 2160);
    spec.seconds = 0.2;
    spec.quality = QStringLiteral("ultrafast");
    const auto image = thumbnailOf(test::clipPath(spec));
    ASSERT_TRUE(image.has_value());
    // 3840x2160 scaled by 1/6 to fit 640 keeps 16:9 as 640x360.
    EXPECT_EQ(image->size(), QSize(640, 360));
}

TEST_F(RealThumbnailsTest, smallVideoKeepsItsSize)
{
    ClipSpec spec;
    spec.size = QSize(320, 240);
    spec.seconds = 3;
    const auto image = thumbnailOf(test::clipPath(spec));
    ASSERT_TRUE(image.has_value());
    // Both sides are under the bound, so the picture is not scaled up.
    EXPECT_EQ(image->size(), QSize(320, 240));
}

TEST_F(RealThumbnailsTest, portraitVideoRecordedTurnedComesOutUpright)
{
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::quadrants;
    spec.size = QSize(1280, 720);
    spec.rotation = 90;
    const auto image = thumbnailOf(test::clipPath(spec));
    ASSERT_TRUE(image.has_value());
    // The 90° rotation stands the 1280x720 frame upright as 720x1280, which the bound brings to
    // 360x640.
    ASSERT_EQ(image->size(), QSize(360, 640));
    EXPECT_GT(image->pixelColor(60, 600).red(), 200); // where ffmpeg itself shows the red quarter
}

TEST_F(RealThumbnailsTest, fileThatIsNotAVideoGivesNone)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("notes.mp4")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("just some text, not a movie");
    file.close();
    EXPECT_FALSE(thumbnailOf(file.fileName()).has_value());
    // A file that fails must leave no entry in the cache.
    EXPECT_EQ(thumbnails.cachedCount(), 0);
}

} // namespace
} // namespace dp
