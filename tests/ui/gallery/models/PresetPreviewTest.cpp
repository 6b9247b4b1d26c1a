// The previews the gallery's views own: made at once (hero, sheet) or after the pointer rested on a card for a
// quarter of a second, stopped and dropped on leaving and when their view goes, never for a missing video, and
// holding their picture while the page rests.
#include "tests/ui/gallery/models/GalleryFakes.h"
#include "ui/gallery/LoopingPreviewPlayer.h"
#include "ui/gallery/PresetPreview.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace dp {
namespace {

class Preview : public ::testing::Test, public test::GalleryFakes {
protected:
    explicit Preview(const QStringList& missing = {}) : GalleryFakes(missing)
    {
        preview.setGallery(gallery.get());
        preview.setFilename(preset(0).filename);
    }

    int playersMade() const { return int(previews.players.size()); }
    // The fake player under the preview, which outlives it for the test's checks.
    std::shared_ptr<media::FakeQueuePlayer> fakePlayer() const { return previews.players.back().lock(); }
    bool stopped(const std::shared_ptr<media::FakeQueuePlayer>& player) const
    {
        return player->rate() == 0 && !player->currentItem() && !player->loopingItem();
    }

    PresetPreview preview;
};

TEST_F(Preview, APointerCrossingACardInATenthOfASecondMakesNoPlayerAndLeavesNoWork)
{
    preview.setHovered(true);
    EXPECT_TRUE(preview.isStartPending());
    scheduler().advance(0.1);
    preview.setHovered(false);
    EXPECT_FALSE(preview.isStartPending());
    EXPECT_EQ(scheduler().pendingWorkCount(), 0);
    scheduler().advance(1);
    EXPECT_EQ(playersMade(), 0);
    EXPECT_EQ(preview.player(), nullptr);
}

TEST_F(Preview, APointerRestingOnACardStartsItsPreviewAfterAQuarterOfASecondAndLeavingStopsIt)
{
    QSignalSpy changed(&preview, &PresetPreview::playerChanged);
    preview.setHovered(true);
    scheduler().advance(0.24);
    EXPECT_EQ(preview.player(), nullptr);
    scheduler().advance(0.01);
    ASSERT_NE(preview.player(), nullptr);
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(playersMade(), 1);
    EXPECT_TRUE(fakePlayer()->isMuted());
    EXPECT_EQ(fakePlayer()->rate(), 1.0f);

    preview.setHovered(false);
    EXPECT_EQ(preview.player(), nullptr);
    EXPECT_EQ(changed.size(), 2);
    ASSERT_EQ(previews.livePlayers().size(), 0u) << "stopped and dropped";

    // Coming back makes a new one, again after the delay.
    preview.setHovered(true);
    scheduler().advance(0.25);
    EXPECT_EQ(playersMade(), 2);
}

TEST_F(Preview, ACardThatGoesWhileItsPreviewRunsStopsAndDropsIt)
{
    auto owned = std::make_unique<PresetPreview>();
    owned->setGallery(gallery.get());
    owned->setFilename(preset(1).filename);
    owned->setHovered(true);
    scheduler().advance(0.3);
    ASSERT_NE(owned->player(), nullptr);
    QPointer<LoopingPreviewPlayer> player = owned->player();
    owned.reset();
    EXPECT_TRUE(player.isNull());
    EXPECT_TRUE(previews.livePlayers().empty());

    // A card that goes while its start waits leaves nothing scheduled that could start one.
    owned = std::make_unique<PresetPreview>();
    owned->setGallery(gallery.get());
    owned->setFilename(preset(1).filename);
    owned->setHovered(true);
    owned.reset();
    EXPECT_EQ(scheduler().pendingWorkCount(), 0);
    scheduler().advance(1);
    EXPECT_EQ(playersMade(), 1);
}

TEST_F(Preview, HeroAndSheetPreviewsStartAtOnceAndStopTwiceHarmlessly)
{
    preview.start();
    ASSERT_NE(preview.player(), nullptr);
    const auto player = fakePlayer();
    preview.start();
    EXPECT_EQ(playersMade(), 1) << "one preview at a time";
    preview.player()->stop();
    preview.player()->stop();
    EXPECT_TRUE(stopped(player));
    EXPECT_TRUE(preview.player()->isStopped());
    preview.stop();
    preview.stop();
    EXPECT_EQ(preview.player(), nullptr);
}

TEST_F(Preview, RestingHoldsThePictureAndPlaysOnAfter)
{
    preview.setPaused(true);
    preview.start(); // made while the page rests: held from the start
    const auto player = fakePlayer();
    EXPECT_EQ(player->rate(), 0.0f);
    preview.setPaused(false);
    EXPECT_EQ(player->rate(), 1.0f);
    preview.setPaused(true);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_NE(preview.player(), nullptr) << "kept, not dropped";
}

class MissingVideo : public Preview {
protected:
    MissingVideo() : Preview({QStringLiteral("Car 4k wallpaper.mp4")}) {}
};

TEST_F(MissingVideo, NeverGetsAPreview)
{
    preview.setHovered(true);
    EXPECT_FALSE(preview.isStartPending());
    scheduler().advance(1);
    preview.start();
    EXPECT_EQ(preview.player(), nullptr);
    EXPECT_EQ(playersMade(), 0);
}

} // namespace
} // namespace dp
