/*
 * Tests grabFrame, which opens a file and returns one picture. The counter clip lets each result
 * be read back as a frame number, which shows which frame a time request with before and after
 * tolerances yields for different keyframe spacings. The tests also check how maximumSize bounds
 * the image, for coded and rotated pictures. Hundreds of damaged copies of a clip are read through
 * FfmpegAsset loads and grabFrame, and each load must answer exactly once.
 */
#include "platform/media/FfmpegAsset.h"
#include "platform/media/FrameGrabber.h"
#include "tests/support/FakeFoundation.h"
#include "tests/support/VideoClips.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dp::media {
namespace {

using test::ClipSpec;

// 320x64 for 2 s. At 30 fps that makes 60 frames, numbered 0 to 59, with a keyframe every
// keyframeInterval frames.
QString counterClip(int keyframeInterval)
{
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::counter;
    spec.size = QSize(320, 64);
    spec.seconds = 2;
    spec.keyframeInterval = keyframeInterval;
    return test::clipPath(spec);
}

ImageRequest at(double seconds, double before, double after)
{
    ImageRequest request;
    // Timescale 600 gives every multiple of 1/30 s an exact number of ticks. The tolerances are in
    // seconds.
    request.time = MediaTime::fromSeconds(seconds, 600);
    request.toleranceBefore = before;
    request.toleranceAfter = after;
    return request;
}

struct TimeCase {
    double time, before, after;
    int keyframeInterval;
    // The range is inclusive at both ends.
    int firstFrame, lastFrame; // the frames the request may give
};

class FrameGrabberTimeTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FrameGrabberTimeTest, givesAFrameInsideTheTolerances)
{
    const TimeCase c = GetParam();
    auto image = grabFrame(counterClip(c.keyframeInterval), at(c.time, c.before, c.after));
    ASSERT_TRUE(image.ok()) << image.error().toStdString();
    const int frame = test::readCounter(image.value());
    EXPECT_GE(frame, c.firstFrame);
    EXPECT_LE(frame, c.lastFrame);
}

// Examples: 0.51 s falls in frame 15, which is shown from 15/30 = 0.5 s until 16/30, and 1.99 s
// falls in frame 59. The window 0.2 to 0.7 s covers frames 6 to 21, and 1 s plus or minus 1 s
// allows anything from 0 to 60.
INSTANTIATE_TEST_SUITE_P(
    Requests, FrameGrabberTimeTest,
    ::testing::Values(
        // Exact requests give the frame showing at that time, wherever the keyframes are.
        TimeCase{0, 0, 0, 30, 0, 0}, TimeCase{1.0, 0, 0, 30, 30, 30}, TimeCase{0.51, 0, 0, 30, 15, 15},
        TimeCase{1.01, 0, 0, 60, 30, 30}, TimeCase{1.99, 0, 0, 60, 59, 59},
        // Past the end: the last frame.
        TimeCase{5, 0, 0, 30, 59, 59},
        // The lock-screen still: time 0, up to 0.5 s later.
        TimeCase{0, 0, 0.5, 30, 0, 15},
        // The thumbnail: 1 s either way; a keyframe inside the window may be taken as it is.
        TimeCase{1, 1, 1, 60, 0, 60}, TimeCase{1, 1, 1, 30, 0, 60},
        // A window after the requested time only.
        TimeCase{0.2, 0, 0.5, 60, 6, 21}));

// The box only scales down. A 640x360 picture in 100x30 is bound by height, so 640 * 30 / 360 =
// 53.3 gives 53x30. An empty QSize means no bound, and a bound larger than the picture keeps the
// picture's size.
TEST(FrameGrabberTest, scalesDownToFitTheBoundKeepingTheAspect)
{
    ClipSpec spec;
    spec.size = QSize(640, 360);
    const QString path = test::clipPath(spec);
    struct Case {
        QSize bound;
        QSize expected;
    } cases[] = {
        {QSize(320, 320), QSize(320, 180)}, {QSize(640, 640), QSize(640, 360)}, {QSize(5120, 5120), QSize(640, 360)},
        {QSize(100, 30), QSize(53, 30)},    {QSize(), QSize(640, 360)},
    };
    for (const Case& c : cases) {
        ImageRequest request;
        request.maximumSize = c.bound;
        auto image = grabFrame(path, request);
        ASSERT_TRUE(image.ok());
        EXPECT_EQ(image->size(), c.expected) << c.bound.width() << "x" << c.bound.height();
    }
}

TEST(FrameGrabberTest, boundAppliesToTheUprightPicture)
{
    ClipSpec spec;
    spec.size = QSize(640, 360);
    spec.rotation = 90;
    ImageRequest request;
    request.maximumSize = QSize(320, 320);
    auto image = grabFrame(test::clipPath(spec), request);
    ASSERT_TRUE(image.ok());
    // Upright, the picture is 360x640. Fitting that into 320x320 is bound by height and gives
    // 180x320.
    EXPECT_EQ(image->size(), QSize(180, 320));
}

// Damaged copies of a real clip: flipped bytes, zeroed runs, cuts and shuffled blocks, read by the asset inspector
// and the frame grabber. Whatever comes out must be a result, never a crash or a runaway allocation.
TEST(FrameGrabberTest, survivesHundredsOfDamagedCopiesOfAClip)
{
    // A short, small clip with sound keeps each of the 300 variants quick and gives both the video
    // and audio streams something to damage.
    ClipSpec spec;
    spec.picture = ClipSpec::Picture::moving;
    spec.size = QSize(96, 64);
    spec.seconds = 0.5;
    spec.audio = true;
    QFile source(test::clipPath(spec));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray original = source.readAll();
    QTemporaryDir folder;
    // The fixed seed makes the same variants every run.
    QRandomGenerator random(77);
    test::FakeFoundation services;

    int opened = 0;
    for (int variant = 0; variant < 300; ++variant) {
        QByteArray bytes = original;
        const auto size = static_cast<int>(bytes.size());
        // The variant number, taken modulo 4, cycles through four kinds of damage.
        switch (variant % 4) {
        case 0:
            // Between 1 and 40 random bytes are overwritten.
            for (int flips = 1 + random.bounded(40); flips > 0; --flips)
                bytes[random.bounded(size)] = static_cast<char>(random.bounded(256));
            break;
        case 1: {
            const int start = random.bounded(size);
            // The two bounded() calls draw separate lengths, so the zeros put in may be longer or
            // shorter than the run taken out, and the file may change size.
            bytes.replace(start, std::min(size - start, 1 + random.bounded(512)),
                          QByteArray(std::min(size - start, 1 + random.bounded(512)), '\0'));
            break;
        }
        case 2:
            // Cuts the file at a random point below its size, possibly to zero bytes.
            bytes.truncate(random.bounded(size));
            break;
        case 3: {
            const int length = 16 + random.bounded(256);
            // std::max(1, ...) keeps the bound positive when the file is shorter than the block.
            const int from = random.bounded(std::max(1, size - length));
            const int to = random.bounded(std::max(1, size - length));
            bytes.replace(to, length, original.mid(from, length));
            break;
        }
        }
        const QString path = folder.filePath(QStringLiteral("variant-%1.mp4").arg(variant));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        auto asset = std::make_shared<FfmpegAsset>(path, services.scheduler, services.background);
        // Counts the callbacks: each of the two loads must answer exactly once, whatever the
        // damage.
        int answers = 0;
        asset->loadPlayableAndDuration([&](const Result<PlayableAndDuration>& loaded) {
            ++answers;
            // A damaged file may report a duration that is not numeric. Only a numeric one is
            // checked, and it must not be negative.
            if (loaded.ok() && loaded->duration.isNumeric()) {
                EXPECT_GE(loaded->duration.seconds(), 0);
            }
        });
        asset->loadTrackProperties(0, [&](const Result<VideoTrackInfo>& track) {
            ++answers;
            if (track.ok()) {
                // Limits the reported size to an area of 2 * 8192 * 8192.
                EXPECT_LE(track->naturalSize.width() * track->naturalSize.height(), 8192.0 * 8192 * 2);
            }
        });
        services.background.runAll();
        services.scheduler.runPosted();
        EXPECT_EQ(answers, 2);

        // grabFrame opens the file on its own, apart from the asset loads above.
        auto image = grabFrame(path, at(0.2, 0, 0));
        if (image.ok()) {
            ++opened;
            EXPECT_LE(image->width(), 4096);
        } else {
            EXPECT_FALSE(image.error().isEmpty());
        }
        QFile::remove(path);
    }
    // At least one of the 300 variants must still give a picture, so the test is not passing only
    // through errors.
    EXPECT_GT(opened, 0); // some damage leaves the clip readable
}

} // namespace
} // namespace dp::media
