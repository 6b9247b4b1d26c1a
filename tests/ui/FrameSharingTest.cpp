/*
 * Tests how FrameSharing lines up the frames of several previews in one window. The first preview
 * to present leads and is shown at once. Another preview's frame is held until the leader's next
 * frame, or until heldSeconds pass. Time moves only when the ManualScheduler is advanced, so every
 * wait is exact.
 */
#include "platform/foundation/ManualScheduler.h"
#include "ui/controls/FrameSharing.h"

#include <QObject>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace dp;

namespace {

// Two previews in one window and what the window shows of them, in order.
struct Window {
    ManualScheduler scheduler;
    FrameSharing sharing{scheduler};
    QObject hero;
    // Held in a unique_ptr so a test can destroy this preview while FrameSharing still knows it.
    std::unique_ptr<QObject> card = std::make_unique<QObject>();
    std::vector<std::string> shown;

    void frame(const QObject& picture, const std::string& name)
    {
        // The picture's address identifies the preview. The name is copied into the callback,
        // which FrameSharing runs when it shows the frame: at once or later.
        sharing.presentFrame(&picture, [this, name] { shown.push_back(name); });
    }
};

} // namespace

TEST(FrameSharing, ASecondPreviewShowsItsFramesInTheFirstOnesFrames)
{
    Window window;
    // Counts frameComing; here it rises once for each frame of the leader.
    QSignalSpy coming(&window.sharing, &FrameSharing::frameComing);
    window.frame(window.hero, "hero 1");
    EXPECT_EQ(window.shown, std::vector<std::string>{"hero 1"}) << "the first preview to play leads: shown at once";
    EXPECT_EQ(coming.count(), 1);

    window.scheduler.advance(0.016);
    window.frame(*window.card, "card 1");
    EXPECT_EQ(window.shown.size(), 1u) << "the card's frame waits for the hero's next";
    window.scheduler.advance(0.017);
    window.frame(window.hero, "hero 2");
    EXPECT_EQ(window.shown, (std::vector<std::string>{"hero 1", "hero 2", "card 1"})) << "one frame of the window";
    EXPECT_EQ(coming.count(), 2);

    window.scheduler.advance(0.010);
    window.frame(*window.card, "card 2");
    window.scheduler.advance(0.005);
    window.frame(*window.card, "card 3");
    window.scheduler.advance(0.018);
    window.frame(window.hero, "hero 3");
    // Card 2 was held and then replaced by card 3 before the hero's next frame, so only card 3
    // follows hero 3. The log grows from 3 to 5.
    EXPECT_EQ(window.shown.back(), "card 3") << "a newer frame replaces the one held";
    EXPECT_EQ(window.shown.size(), 5u);
    EXPECT_EQ(window.scheduler.pendingWorkCount(), 0);
}

TEST(FrameSharing, AHeldFrameWaitsNoLongerThanAFrameAndASilentLeaderLeadsNoMore)
{
    Window window;
    window.frame(window.hero, "hero 1"); // then the hero pauses
    window.scheduler.advance(0.02);
    window.frame(*window.card, "card 1");
    // The card's frame has waited 1 ms short of heldSeconds, so it is still held; 2 ms later it is
    // past the limit and shown.
    window.scheduler.advance(FrameSharing::heldSeconds - 0.001);
    EXPECT_EQ(window.shown.size(), 1u);
    window.scheduler.advance(0.002);
    EXPECT_EQ(window.shown.back(), "card 1") << "shown after a frame's time without the leader";

    // The hero has been silent for longer than leaderSilenceSeconds, so the next preview to
    // present takes the lead.
    window.scheduler.advance(FrameSharing::leaderSilenceSeconds);
    window.frame(*window.card, "card 2");
    EXPECT_EQ(window.shown.back(), "card 2") << "the card leads now";
    window.frame(window.hero, "hero 2");
    EXPECT_EQ(window.shown.back(), "card 2") << "and the hero follows";

    window.scheduler.advance(0.01);
    window.card.reset();
    window.scheduler.advance(1);
    EXPECT_EQ(window.shown.back(), "hero 2") << "a frame still held when its preview goes is dropped with it";
}
