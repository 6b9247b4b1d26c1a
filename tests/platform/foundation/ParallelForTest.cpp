/*
 * Tests parallelFor, which spreads a range of indices over an executor in chunks while the caller
 * works on them too. Calls counts the visits per index to show that each index is worked on
 * exactly once. ManualExecutor holds handed-over work until runAll, which shows the caller
 * finishes the range alone without waiting for workers.
 */
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/ParallelFor.h"

#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <vector>

using namespace dp;

namespace {

// How often each index was worked on, and on how many threads.
struct Calls {
    // One atomic counter per index, since workers may update different counters at once.
    explicit Calls(qsizetype count) : perIndex(size_t(count)) {}
    std::vector<std::atomic<int>> perIndex;

    bool eachOnce() const
    {
        for (const auto& calls : perIndex) {
            if (calls.load() != 1)
                return false;
        }
        return true;
    }
};

} // namespace

TEST(ParallelFor, WorksOnEveryIndexOnceOnThePool)
{
    ThreadPoolExecutor pool;
    // The counts sit around the chunk size of 64: empty, one, exactly one chunk, one past it, and
    // many chunks.
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(64), qsizetype(65), qsizetype(1000)}) {
        Calls calls(count);
        parallelFor(pool, count, 64, [&](qsizetype i) { ++calls.perIndex[size_t(i)]; });
        EXPECT_TRUE(calls.eachOnce()) << count;
    }
}

TEST(ParallelFor, NeverWaitsForWorkersThatDoNotStart)
{
    ManualExecutor held;
    Calls calls(500);
    const QThread* caller = QThread::currentThread();
    std::atomic<bool> onlyTheCaller = true;
    parallelFor(held, 500, 10, [&](qsizetype i) {
        ++calls.perIndex[size_t(i)];
        if (QThread::currentThread() != caller)
            onlyTheCaller = false;
    });
    EXPECT_TRUE(calls.eachOnce());
    EXPECT_TRUE(onlyTheCaller);
    // Work was still handed to the executor, though none of it ran before parallelFor returned.
    EXPECT_GT(held.pendingCount(), 0);

    held.runAll(); // workers that start late find nothing left
    EXPECT_TRUE(calls.eachOnce());
}

TEST(ParallelFor, AFewIndicesAreWorkedOnByTheCallerAlone)
{
    ManualExecutor held;
    Calls calls(64);
    // With 64 indices and a chunk of 64 there is a single chunk, so nothing is handed over.
    parallelFor(held, 64, 64, [&](qsizetype i) { ++calls.perIndex[size_t(i)]; });
    EXPECT_TRUE(calls.eachOnce());
    EXPECT_EQ(held.pendingCount(), 0);
}
