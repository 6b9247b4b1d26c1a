/*
 * Exercises OnboardingPager on a ManualScheduler, so every delay is crossed by hand. The symbol
 * comes in 0.2 seconds after the pager appears. A press hides the symbol at once and moves the
 * page 0.15 seconds later. Presses made while a step waits are ignored, and Continue on the last
 * page emits finished instead of stepping. Work still pending is dropped when the pager is
 * destroyed.
 */
#include "platform/foundation/ManualScheduler.h"
#include "ui/onboarding/OnboardingPager.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace dp;

TEST(OnboardingPager, TheSymbolComesInOnceAMomentAfterAppearing)
{
    ManualScheduler clock;
    OnboardingPager pager(clock);
    EXPECT_EQ(pager.currentPage(), 0);
    EXPECT_FALSE(pager.symbolShown());

    // The second appear adds nothing: the signal fires once and no work remains afterwards.
    pager.appear();
    pager.appear();
    clock.advance(0.19);
    EXPECT_FALSE(pager.symbolShown());
    // The spy starts after 0.19 seconds, so it counts only the flip at 0.2.
    QSignalSpy shown(&pager, &OnboardingPager::symbolShownChanged);
    clock.advance(0.01);
    EXPECT_TRUE(pager.symbolShown());
    // The entrance uses a 0.5 spring response; a step switches it to 0.4 and keeps it when the new
    // page's symbol returns.
    EXPECT_EQ(pager.symbolSpringResponse(), 0.5);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(clock.pendingWorkCount(), 0);
}

TEST(OnboardingPager, AStepHidesTheSymbolAtOnceAndMovesThePageLater)
{
    ManualScheduler clock;
    OnboardingPager pager(clock);
    pager.appear();
    clock.advance(0.2);
    QSignalSpy pages(&pager, &OnboardingPager::currentPageChanged);

    // The symbol hides at once, but the page waits the full 0.15: 0.149 is not enough and 0.001
    // more is.
    pager.advance();
    EXPECT_FALSE(pager.symbolShown());
    EXPECT_EQ(pager.symbolSpringResponse(), 0.4);
    EXPECT_EQ(pager.currentPage(), 0);
    clock.advance(0.149);
    EXPECT_EQ(pager.currentPage(), 0);
    clock.advance(0.001);
    EXPECT_EQ(pager.currentPage(), 1);
    EXPECT_EQ(pages.count(), 1);
    EXPECT_TRUE(pager.symbolShown());
    EXPECT_EQ(pager.symbolSpringResponse(), 0.4);
    EXPECT_EQ(pager.title(), "Your Videos, Your Desktop");
    EXPECT_FALSE(pager.isStepPending());
}

// Each '.' advances the clock by stepDelay. In "c.c.bc." two steps reach page 2, Back starts a
// step, and the Continue inside it is dropped, so the page ends on 1. In "c.c.c.c.c" four steps
// reach page 4 and the fifth press finishes. Extra presses on the last page, including Back,
// neither move it nor finish again.
TEST(OnboardingPager, PressesWhileAStepIsPendingAreIgnored)
{
    // 'c' presses Continue, 'b' Back, '.' lets the pending step run.
    const struct {
        std::string presses;
        int page;
        int finishes;
    } cases[] = {
        {"c", 1, 0},           {"cc.", 1, 0},        {"c.c.", 2, 0},        {"cb.", 1, 0},
        {"c.c.bb.", 1, 0},     {"c.c.bc.", 1, 0},    {"b.", 0, 0},          {"c.b.b.", 0, 0},
        {"c.c.c.c.", 4, 0},    {"c.c.c.c.c", 4, 1},  {"c.c.c.c.cc.c", 4, 1}, {"c.c.c.c.c.b.", 4, 1},
        {"c.c.c.bc.", 2, 0},   {"c.c.c.c.bc.", 3, 0}, {"c.c.c.c.c.c.c.c.", 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presses);
        ManualScheduler clock;
        OnboardingPager pager(clock);
        QSignalSpy finished(&pager, &OnboardingPager::finished);
        pager.appear();
        for (char press : c.presses) {
            if (press == 'c')
                pager.advance();
            else if (press == 'b')
                pager.goBack();
            else
                clock.advance(OnboardingPager::stepDelay);
            // After every single press or tick, the page stays within 0 to pageCount() − 1.
            EXPECT_GE(pager.currentPage(), 0);
            EXPECT_LT(pager.currentPage(), pager.pageCount());
        }
        // Runs any step still waiting before the final page is compared.
        clock.advance(1.0);
        EXPECT_EQ(pager.currentPage(), c.page);
        EXPECT_EQ(pager.isLast(), c.page == 4);
        EXPECT_EQ(finished.count(), c.finishes);
    }
}

// The press at 0.1 wins. The entrance due at 0.2 leaves the symbol hidden, and the symbol only
// returns with page 1 at 0.25, which is 0.1 plus 0.15.
TEST(OnboardingPager, APressBeforeTheEntranceBringsInTheNextPageOnly)
{
    ManualScheduler clock;
    OnboardingPager pager(clock);
    pager.appear();
    clock.advance(0.1);
    pager.advance();
    clock.advance(0.1); // the entrance falls due while the step waits
    EXPECT_FALSE(pager.symbolShown());
    EXPECT_EQ(pager.currentPage(), 0);
    clock.advance(0.05);
    EXPECT_EQ(pager.currentPage(), 1);
    EXPECT_TRUE(pager.symbolShown());
}

TEST(OnboardingPager, PendingStepsGoWithThePager)
{
    ManualScheduler clock;
    auto pager = std::make_unique<OnboardingPager>(clock);
    pager->appear();
    pager->advance();
    // Two pieces of work are pending: the entrance and the step.
    EXPECT_EQ(clock.pendingWorkCount(), 2);
    pager.reset();
    EXPECT_EQ(clock.pendingWorkCount(), 0);
    // Advancing after the destruction must not run any callback on the freed pager.
    clock.advance(1.0);
}
