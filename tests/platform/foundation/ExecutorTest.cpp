#include "platform/foundation/Executor.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace dp;

namespace {

// A gate that work waits at until it is opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;

    void pass()
    {
        std::unique_lock lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void waitUntilEntered()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void openUp()
    {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

} // namespace

TEST(ThreadPoolExecutor, ShuttingDownWaitsForTheWorkUnderWayAndDropsLaterWork)
{
    ThreadPoolExecutor executor;
    Gate gate;
    std::atomic<bool> finished = false;
    std::atomic<int> laterRuns = 0;
    executor.run([&] {
        gate.pass();
        finished = true;
    });
    gate.waitUntilEntered();

    std::atomic<bool> shuttingDown = false;
    std::thread opener([&] {
        while (!shuttingDown)
            std::this_thread::yield();
        gate.openUp();
    });
    shuttingDown = true;
    executor.shutDown();
    EXPECT_TRUE(finished) << "shutDown returned while a task was still running";
    opener.join();

    auto held = std::make_shared<int>(0);
    executor.run([&laterRuns, held] { ++laterRuns; });
    EXPECT_EQ(held.use_count(), 1) << "work handed over after shutting down is let go at once";
    executor.shutDown(); // a second time does nothing
    EXPECT_EQ(laterRuns, 0);
}

TEST(ThreadPoolExecutor, RunsWorkOnAnotherThread)
{
    std::thread::id ranOn;
    {
        ThreadPoolExecutor executor;
        executor.run([&] { ranOn = std::this_thread::get_id(); });
    } // going waits for it
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(ThreadPoolExecutor, ShortWorkRunsWhileThreeLongTasksHoldWorkersEvenOnFewCores)
{
    ThreadPoolExecutor executor;
    Gate longWork;
    std::atomic<int> longStarted = 0;
    for (int i = 0; i < 3; ++i)
        executor.run([&] {
            ++longStarted;
            longWork.pass();
        });

    std::mutex mutex;
    std::condition_variable changed;
    bool shortRan = false;
    executor.run([&] {
        std::lock_guard lock(mutex);
        shortRan = true;
        changed.notify_all();
    });
    {
        std::unique_lock lock(mutex);
        // The limit only keeps a broken pool from hanging the suite; a working one answers at once.
        EXPECT_TRUE(changed.wait_for(lock, std::chrono::minutes(1), [&] { return shortRan; }))
            << "the short task waited for the long ones";
    }
    longWork.openUp();
    executor.shutDown();
    EXPECT_EQ(longStarted, 3);
}
