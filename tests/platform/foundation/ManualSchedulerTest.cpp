/*
 * Tests ManualScheduler, whose clock moves only when advance is called, running due timers and
 * work in order of their due moments as it goes. Timers and delayed work come back as handles that
 * can be invalidated or cancelled. activeTimers and pendingWorkCount show what is still scheduled.
 */
#include "platform/foundation/ManualScheduler.h"

#include <gtest/gtest.h>
#include <string>

using namespace dp;

namespace {
// Fired times below are measured from this start.
const Date start = Date::fromReferenceSeconds(1000.0);
}

TEST(ManualScheduler, RepeatingTimerFiresEveryIntervalFromTheFirstFireDate)
{
    ManualScheduler scheduler(start);
    std::vector<double> fired;
    // With an interval of 10 and a first fire at +3, advancing 25 fires at 3, 13 and 23; the next,
    // at 33, is out of reach.
    auto timer = scheduler.scheduleRepeating(10, 1, start.addingSeconds(3),
                                             [&] { fired.push_back(scheduler.now().secondsSince(start)); });
    scheduler.advance(25);
    EXPECT_EQ(fired, (std::vector<double>{3, 13, 23}));
    timer->invalidate();
    scheduler.advance(100);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_FALSE(timer->isValid());
}

TEST(ManualScheduler, WithoutFirstFireDateTheTimerFirstFiresAfterOneInterval)
{
    ManualScheduler scheduler(start);
    int count = 0;
    // With no first fire date the first fire comes one interval after now: none at 0.49, one once
    // 0.5 is reached.
    auto timer = scheduler.scheduleRepeating(0.5, 0.1, std::nullopt, [&] { ++count; });
    scheduler.advance(0.49);
    EXPECT_EQ(count, 0);
    scheduler.advance(0.01);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(scheduler.activeTimers().size(), 1u);
    EXPECT_DOUBLE_EQ(scheduler.activeTimers()[0].tolerance, 0.1);
}

TEST(ManualScheduler, CancelledWorkNeverRunsAndEventsRunInDueOrder)
{
    ManualScheduler scheduler(start);
    std::string order;
    auto late = scheduler.scheduleAfter(0.4, [&] { order += "late "; });
    auto cancelled = scheduler.scheduleAfter(0.2, [&] { order += "cancelled "; });
    // Work posted from inside a task runs before later-due work, here before the 0.4 s task.
    auto early = scheduler.scheduleAfter(0.1, [&] {
        order += "early ";
        scheduler.post([&] { order += "posted "; });
    });
    cancelled->cancel();
    // Two, because the cancelled item no longer counts.
    EXPECT_EQ(scheduler.pendingWorkCount(), 2);
    scheduler.advance(1);
    EXPECT_EQ(order, "early posted late ");
    EXPECT_TRUE(cancelled->isCancelled());
    EXPECT_FALSE(early->isCancelled());
}

TEST(ManualScheduler, ATimerCanInvalidateItselfFromItsTask)
{
    ManualScheduler scheduler(start);
    int count = 0;
    std::shared_ptr<RepeatingTimer> timer;
    // The task reaches the timer by reference, and timer is assigned before the first advance;
    // invalidating from inside stops every fire after the second.
    timer = scheduler.scheduleRepeating(1, 0, std::nullopt, [&] {
        if (++count == 2)
            timer->invalidate();
    });
    scheduler.advance(10);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(scheduler.activeTimers().empty());
}

TEST(ManualScheduler, LocalHourAndNextMinuteBoundaryFollowTheTimeZone)
{
    // 2026-12-16 21:30:15 UTC
    const Date date = Date::fromDateTime(QDateTime(QDate(2026, 12, 16), QTime(21, 30, 15), QTimeZone::utc()));
    // At UTC+05:30, 21:30:15 UTC is 03:00:15 local time, so the hour is 3 and the next minute
    // boundary is 45 s away. From exactly on a boundary, the next one is a full 60 s on.
    ManualScheduler scheduler(date, QTimeZone("Asia/Kolkata")); // UTC+05:30
    EXPECT_EQ(scheduler.localHour(date), 3);
    EXPECT_DOUBLE_EQ(scheduler.nextMinuteBoundary(date).secondsSince(date), 45.0);
    const Date onBoundary = date.addingSeconds(45);
    EXPECT_DOUBLE_EQ(scheduler.nextMinuteBoundary(onBoundary).secondsSince(onBoundary), 60.0);
}
