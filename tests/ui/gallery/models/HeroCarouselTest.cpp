// The hero's position arithmetic and its 8 s timer, on the manual clock.
#include "platform/foundation/ManualScheduler.h"
#include "ui/gallery/HeroCarousel.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

// The scheduler and `featured` are declared before `carousel` so that both are constructed before
// the carousel is built with them. The carousel reads its preset count through the lambda each
// time.
struct Carousel {
    explicit Carousel(int featured) : featured(featured) {}
    ManualScheduler scheduler;
    int featured;
    HeroCarousel carousel{scheduler, [this] { return featured; }};

    int timers() const { return int(scheduler.activeTimers().size()); }
};

TEST(HeroCarousel, ArrowsWrapBothWaysAndKeepIndexZeroWithOneOrNoPreset)
{
    const struct {
        int featured;
        int from;
        bool backward;
        int to;
    } cases[] = {
        {4, 3, false, 0}, {4, 0, true, 3}, {4, 1, false, 2}, {4, 2, true, 1},
        {1, 0, false, 0}, {1, 0, true, 0}, {0, 0, false, 0}, {0, 0, true, 0},
    };
    for (const auto& c : cases) {
        Carousel t(c.featured);
        // Reaches `from` by forward steps; with one or no preset the index is already 0.
        while (t.carousel.heroIndex() != c.from)
            t.carousel.stepHero(false);
        t.carousel.stepHero(c.backward);
        EXPECT_EQ(t.carousel.heroIndex(), c.to) << c.featured << " presets, from " << c.from;
        EXPECT_EQ(t.carousel.shownIndex(), c.to);
    }
}

TEST(HeroCarousel, AdvancesEveryEightSecondsAndAFullIntervalAfterAnArrow)
{
    Carousel t(4);
    t.carousel.startHeroTimer();
    ASSERT_EQ(t.timers(), 1);
    EXPECT_EQ(t.scheduler.activeTimers().front().interval, 8.0);

    t.scheduler.advance(7.9);
    EXPECT_EQ(t.carousel.heroIndex(), 0);
    t.scheduler.advance(0.1);
    EXPECT_EQ(t.carousel.heroIndex(), 1);

    t.scheduler.advance(5);
    // At 13 s the arrow cancels the old timer and starts a new one, due at 21 s rather than at 16
    // s.
    t.carousel.stepHero(false); // 13 s: index 2, the next step 8 s from now
    EXPECT_EQ(t.carousel.heroIndex(), 2);
    EXPECT_EQ(t.timers(), 1) << "the old timer went";
    t.scheduler.advance(3);
    EXPECT_EQ(t.carousel.heroIndex(), 2) << "not at 16 s, where the old timer would have fired";
    t.scheduler.advance(5);
    EXPECT_EQ(t.carousel.heroIndex(), 3);
    t.scheduler.advance(8);
    EXPECT_EQ(t.carousel.heroIndex(), 0) << "wraps";

    t.carousel.stopHeroTimer();
    EXPECT_EQ(t.timers(), 0);
    t.scheduler.advance(30);
    EXPECT_EQ(t.carousel.heroIndex(), 0);
}

TEST(HeroCarousel, NoTimerRunsWithFewerThanTwoPresets)
{
    for (int featured : {0, 1}) {
        Carousel t(featured);
        t.carousel.startHeroTimer();
        t.carousel.stepHero(false);
        EXPECT_EQ(t.timers(), 0) << featured;
        t.scheduler.advance(20);
        EXPECT_EQ(t.carousel.heroIndex(), 0);
    }
}

TEST(HeroCarousel, RestsWhileSuspendedAndStartsAFullIntervalAgainAfter)
{
    Carousel t(4);
    t.carousel.startHeroTimer();
    t.scheduler.advance(6);
    // Suspending at 6 s removes the timer. Resuming starts a full 8 s again rather than the 2 s
    // that were left.
    t.carousel.setSuspended(true);
    EXPECT_EQ(t.timers(), 0);
    t.scheduler.advance(60);
    EXPECT_EQ(t.carousel.heroIndex(), 0);

    t.carousel.setSuspended(false);
    EXPECT_EQ(t.timers(), 1);
    t.scheduler.advance(7.9);
    EXPECT_EQ(t.carousel.heroIndex(), 0);
    t.scheduler.advance(0.1);
    EXPECT_EQ(t.carousel.heroIndex(), 1);

    // An arrow while suspended moves the hero but starts no timer; a stopped carousel stays stopped on resuming.
    t.carousel.setSuspended(true);
    t.carousel.stepHero(false);
    EXPECT_EQ(t.carousel.heroIndex(), 2);
    EXPECT_EQ(t.timers(), 0);
    t.carousel.stopHeroTimer();
    t.carousel.setSuspended(false);
    EXPECT_EQ(t.timers(), 0);
}

TEST(HeroCarousel, ATimerThatFiresAfterTheCarouselWentDoesNothing)
{
    ManualScheduler scheduler;
    auto carousel = std::make_unique<HeroCarousel>(scheduler, [] { return 4; });
    carousel->startHeroTimer();
    // Destroying the carousel removes its timer, so advancing past two intervals afterwards runs
    // nothing of it.
    carousel.reset();
    EXPECT_TRUE(scheduler.activeTimers().empty());
    scheduler.advance(16);
}

} // namespace
} // namespace dp
