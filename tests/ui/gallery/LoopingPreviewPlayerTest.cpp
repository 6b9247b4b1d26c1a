/*
 * Tests the looping preview player on the real FFmpeg engine, whose clock moves only through the
 * fixture's clockTo. Each test first makes a preview, whose frameChanged handler fills `shown` and
 * `notices`. It then gives the preview a view size through setVideoOutput, because nothing is
 * decoded before that. Finally it moves the clock just past each frame's time and waits until the
 * new picture is recorded. The recorded counters, positions and sizes show which frame of which
 * file was decoded, and at what size.
 */
#include "tests/ui/gallery/PreviewFixture.h"

#include "platform/media/PlayerItem.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace dp {
namespace {

using media::VideoGravity;

// One reported picture: its presentation time in seconds, the frame number read from its counter
// stripes, and its pixel size.
struct Shown {
    double position;
    int counter;
    QSize size;
};

// One preview, with every picture it reports recorded.
class LoopingPreviewPlayerTest : public ::testing::Test, public test::PreviewFixture {
protected:
    void make(const QString& path)
    {
        preview = makePreview(path);
        // Every frameChanged signal counts as a notice, including one whose current frame is null,
        // as after stop. Only non-null frames are appended to `shown`.
        QObject::connect(preview.get(), &LoopingPreviewPlayer::frameChanged, &context, [this] {
            ++notices;
            if (const auto frame = preview->currentFrame())
                shown.push_back({frame->presentationTime.seconds(), test::readCounter(frame->image), frame->image.size()});
        });
    }

    bool waitForFrames(std::size_t count)
    {
        // The tests assert on this, so a frame that never arrives ends the test before `shown` is
        // read past its end.
        return test::waitUntil([&] { return shown.size() >= count; });
    }

    std::unique_ptr<LoopingPreviewPlayer> preview;
    std::vector<Shown> shown;
    int notices = 0;
};

TEST_F(LoopingPreviewPlayerTest, PlaysMutedFromTheStartWithoutEverOpeningSound)
{
    make(counterClip(1, QSize(320, 64), true)); // with a sound track
    const auto& player = preview->player();
    EXPECT_TRUE(player->isMuted());
    EXPECT_EQ(player->rate(), 1) << "playing from construction";
    EXPECT_EQ(player->currentItem(), nullptr) << "nothing decoded before a view gives its size";
    EXPECT_FALSE(preview->isStopped());

    preview->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
    EXPECT_TRUE(preview->isLooping());
    ASSERT_NE(player->currentItem(), nullptr);
    EXPECT_EQ(preview->decodedPath(), counterClip(1, QSize(320, 64), true)) << "a file without preview copies";
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(shown.front().counter, 0);
    EXPECT_EQ(shown.front().size, QSize(320, 64));

    // 1/30 s is the second frame's time at 30 frames a second; the extra 1e-4 puts the clock just
    // past it rather than on the boundary.
    clockTo(1 / 30.0 + 1e-4);
    ASSERT_TRUE(waitForFrames(2));
    EXPECT_EQ(shown.back().counter, 1);
    EXPECT_EQ(soundOutputsOpened, 0);
}

TEST_F(LoopingPreviewPlayerTest, ASevenSecondClipRestartsFromItsFirstFrameWithoutAGapAgainAndAgain)
{
    constexpr int kFramesPerPass = 7 * 30;
    make(counterClip(7));
    preview->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
    ASSERT_TRUE(waitForFrames(1));
    // 2 × 210 + 15 = 435, so frames 0 to 209 form the first pass, 210 to 419 the second, and 420
    // to 435 the start of the third.
    const int last = 2 * kFramesPerPass + 15; // into the third pass
    for (int k = 1; k <= last; ++k) {
        clockTo(k / 30.0 + 1e-4);
        ASSERT_TRUE(waitForFrames(std::size_t(k) + 1)) << "frame " << k;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Positions keep rising across a loop while counters wrap. For example, i = 210 must be at
        // 7.0 s showing counter 0, which is the first frame again with no gap.
        EXPECT_NEAR(shown[i].position, double(i) / 30, 1e-3) << i;
        EXPECT_EQ(shown[i].counter, int(i) % kFramesPerPass) << i;
    }
    EXPECT_TRUE(preview->isLooping());
}

TEST_F(LoopingPreviewPlayerTest, StopEndsDecodingAndEmptiesThePlayerAndASecondStopChangesNothing)
{
    make(counterClip(1));
    preview->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
    ASSERT_TRUE(waitForFrames(1));
    const int noticesBefore = notices;

    // The second pass checks that stopping again changes nothing and sends no further notice.
    for (int time = 0; time < 2; ++time) {
        preview->stop();
        EXPECT_TRUE(preview->isStopped());
        EXPECT_FALSE(preview->isLooping());
        EXPECT_EQ(preview->player()->currentItem(), nullptr);
        EXPECT_EQ(preview->player()->rate(), 0);
        EXPECT_EQ(preview->currentFrame(), nullptr);
        EXPECT_EQ(notices, noticesBefore + 1) << "the views are told once that the picture went";
    }

    // A stopped preview stays stopped.
    preview->setPaused(true);
    preview->setPaused(false);
    preview->setVideoOutput(QSize(160, 32), VideoGravity::resizeAspectFill);
    clockTo(0.5);
    QCoreApplication::processEvents();
    EXPECT_EQ(preview->player()->currentItem(), nullptr);
    EXPECT_EQ(preview->player()->rate(), 0);
    EXPECT_EQ(notices, noticesBefore + 1);
}

TEST_F(LoopingPreviewPlayerTest, AFileThatCantBeReadShowsNothingAndReportsNothing)
{
    // Three inputs that can't be played: random bytes, an empty file and a path that doesn't
    // exist.
    for (const QString& path : {test::damagedClipPath(test::DamagedClip::randomBytes),
                                test::damagedClipPath(test::DamagedClip::empty),
                                QDir(test::fixtureDirectory()).filePath(QStringLiteral("no such clip.mp4"))}) {
        SCOPED_TRACE(path.toStdString());
        // The fixture's records are shared by all three passes, so they start from empty each
        // time.
        shown.clear();
        notices = 0;
        make(path);
        preview->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
        const auto item = preview->player()->currentItem();
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(test::waitUntil([&] { return item->status() == media::PlayerItemStatus::failed; }));
        // Lets any queued signals arrive before the notice count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(notices, 0);
        EXPECT_EQ(preview->currentFrame(), nullptr);
        EXPECT_FALSE(preview->isStopped());
        // A failed item does not stop the preview by itself, so it is stopped before the next make
        // replaces it.
        preview->stop();
    }
}

TEST_F(LoopingPreviewPlayerTest, APausedPreviewHoldsItsPictureAndPlaysOnFromIt)
{
    make(counterClip(2));
    preview->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
    ASSERT_TRUE(waitForFrames(1));
    clockTo(5 / 30.0 + 1e-4);
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().counter == 5; }));

    preview->setPaused(true);
    EXPECT_EQ(preview->player()->rate(), 0);
    // While paused, the clock moves 1.5 s, which would be frame 45 if playing. The new size forces
    // a redraw the test can wait for, and counter 5 shows the held picture.
    clockTo(1.5);
    preview->setVideoOutput(QSize(160, 32), VideoGravity::resizeAspectFill); // a known event to wait for
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().size == QSize(160, 32); }));
    EXPECT_EQ(shown.back().counter, 5);

    preview->setPaused(false);
    // The next frame after resuming is 6, not one near 1.5 s, so play goes on from the held
    // picture.
    clockTo(1.5 + 1 / 30.0 + 1e-4);
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().counter == 6; }));
}

TEST_F(LoopingPreviewPlayerTest, TheViewsSizeChoosesTheCopyDecodedAndAChangeKeepsThePlaceInTheLoop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString video = folder.filePath(QStringLiteral("Car 4k wallpaper.mp4"));
    const QString copy = folder.filePath(QStringLiteral("Car 4k wallpaper.preview-160x32.mp4"));
    ASSERT_TRUE(QFile::copy(counterClip(2), video));
    ASSERT_TRUE(QFile::copy(counterClip(2, QSize(160, 32)), copy));

    make(video);
    // A 150×30 view fits within the 160×32 copy, so the copy is decoded. A 320×64 view later
    // exceeds it and switches to the video itself.
    preview->setVideoOutput(QSize(150, 30), VideoGravity::resizeAspectFill);
    EXPECT_EQ(preview->decodedPath(), copy);
    ASSERT_TRUE(waitForFrames(1));
    EXPECT_EQ(shown.back().size, QSize(150, 30));
    for (int k = 1; k <= 20; ++k) {
        clockTo(k / 30.0 + 1e-4);
        ASSERT_TRUE(waitForFrames(std::size_t(k) + 1)) << "frame " << k;
    }
    EXPECT_EQ(shown.back().counter, 20);

    preview->setVideoOutput(QSize(320, 64), VideoGravity::resizeAspectFill);
    EXPECT_EQ(preview->decodedPath(), video);
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().size == QSize(320, 64); }));
    // The switch of file keeps the loop's place at frame 20 rather than starting again from 0.
    EXPECT_EQ(shown.back().counter, 20) << "the same place";
    clockTo(21 / 30.0 + 2e-4);
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().counter == 21; }));

    // A size the same file still suits changes only the frames' size, from the next picture made on (the one
    // due next may be made already).
    preview->setVideoOutput(QSize(300, 60), VideoGravity::resizeAspectFill);
    EXPECT_EQ(preview->decodedPath(), video);
    // Frame 22 may already have been made at the old size, so the new size is checked only at
    // frame 23.
    clockTo(22 / 30.0 + 2e-4);
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().counter == 22; }));
    clockTo(23 / 30.0 + 2e-4);
    ASSERT_TRUE(test::waitUntil([&] { return shown.back().counter == 23; }));
    EXPECT_EQ(shown.back().size, QSize(300, 60));
}

} // namespace
} // namespace dp
