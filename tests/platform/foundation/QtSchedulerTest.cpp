/*
 * Tests QtScheduler, which runs work through the event loop of its context object's thread.
 * spinUntil drives that loop until done holds or five seconds pass, so each test waits only as
 * long as it needs. The tests cover posting from another thread, delayed work with dropped and
 * cancelled handles, repeating timers, and posts still queued when the scheduler is destroyed.
 */
#include "platform/foundation/QtScheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <gtest/gtest.h>
#include <thread>

using namespace dp;

// The real scheduler is checked for what it runs, not for how precisely: the event loop is spun until done.
namespace {
void spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // Each round processes events for at most 10 ms; the 5000 ms limit ends the wait if done never
    // turns true.
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

TEST(QtScheduler, PostsFromAnotherThreadRunOnTheMainThread)
{
    QObject context;
    QtScheduler scheduler(&context);
    std::thread::id ranOn;
    std::thread worker([&] { scheduler.post([&] { ranOn = std::this_thread::get_id(); }); });
    worker.join();
    spinUntil([&] { return ranOn != std::thread::id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(QtScheduler, DelayedWorkRunsUnlessCancelledEvenWhenTheHandleIsDropped)
{
    QObject context;
    QtScheduler scheduler(&context);
    bool dropped = false;
    bool cancelled = false;
    // The handle is not kept, yet the work still runs.
    scheduler.scheduleAfter(0.01, [&] { dropped = true; });
    auto work = scheduler.scheduleAfter(0.01, [&] { cancelled = true; });
    work->cancel();
    spinUntil([&] { return dropped; });
    // One more round gives the cancelled work a chance to run late, which the last check would
    // catch.
    QCoreApplication::processEvents();
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(cancelled);
}

TEST(QtScheduler, RepeatingTimerRepeatsUntilInvalidated)
{
    QObject context;
    QtScheduler scheduler(&context);
    int count = 0;
    std::shared_ptr<RepeatingTimer> timer = scheduler.scheduleRepeating(0.01, 0, std::nullopt, [&] {
        if (++count == 3)
            timer->invalidate();
    });
    spinUntil([&] { return !timer->isValid(); });
    // After invalidation the loop spins another 50 ms, so a fourth fire would be counted.
    QElapsedTimer settle;
    settle.start();
    spinUntil([&] { return settle.elapsed() > 50; });
    EXPECT_EQ(count, 3);
}

TEST(QtScheduler, PostsThatHaveNotRunWhenItGoesNeverRunAndLetGoOfWhatTheyHold)
{
    QObject context;
    auto held = std::make_shared<int>(0);
    bool ran = false;
    {
        QtScheduler scheduler(&context);
        // held is copied into both lambdas. Once the worker is joined, only the queued post keeps
        // a second reference.
        std::thread worker([&scheduler, &ran, held] { scheduler.post([&ran, held] { ran = true; }); });
        worker.join();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    // A count of 1 means the post still queued when the scheduler went was destroyed with it,
    // releasing its copy.
    EXPECT_EQ(held.use_count(), 1);
}
