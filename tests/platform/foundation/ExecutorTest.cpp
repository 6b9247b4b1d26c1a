#include "platform/foundation/Executor.h"

#include <QThread>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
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

// Work still waiting for a worker when the program quits never runs, and what it holds (a video's path, a callback)
// is let go there and then, not kept until the process ends.
TEST(ThreadPoolExecutor, ShuttingDownLetsGoOfTheWorkNotYetStarted)
{
    ThreadPoolExecutor executor;
    const int workers = std::max(QThread::idealThreadCount(), 4); // as many as the pool has
    std::mutex mutex;
    std::condition_variable changed;
    int entered = 0;
    bool open = false;
    for (int i = 0; i < workers; ++i) {
        executor.run([&] {
            std::unique_lock lock(mutex);
            ++entered;
            changed.notify_all();
            changed.wait(lock, [&] { return open; });
        });
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return entered == workers; });
    }

    std::atomic<bool> ran = false;
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    executor.run([held = std::move(held), &ran] { ran = true; });
    std::thread opener([&] {
        // The workers go on once the waiting work has been let go; the limit only keeps a pool that holds on to it
        // from hanging the suite.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!watch.expired() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    });
    executor.shutDown();
    opener.join();
    EXPECT_TRUE(watch.expired()) << "the work that had not started is still held";
    EXPECT_FALSE(ran);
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
