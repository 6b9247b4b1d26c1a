/*
 * Splits a row range into bands that run at the same time. run publishes the pass under the mutex
 * and bumps a generation that wakes the sleeping workers. It then runs band 0 itself and waits
 * until pending reaches zero. Each worker remembers the generation it last saw, so it takes each
 * pass once. The turn mutex keeps a second caller out until the first pass's state is cleared.
 */
#include "engine/ParallelRows.h"

#include <algorithm>

namespace dp {

namespace {

std::pair<int, int> band(int index, int bands, int count)
{
    // The 64-bit product cannot overflow; count 10 over 3 bands gives 0–3, 3–6 and 6–10.
    return {static_cast<int>(std::int64_t{count} * index / bands),
            static_cast<int>(std::int64_t{count} * (index + 1) / bands)};
}

} // namespace

ParallelRows::ParallelRows(int threads)
{
    for (int i = 1; i < std::max(1, threads); ++i)
        workers_.emplace_back([this, i] { work(i); });
}

ParallelRows::~ParallelRows()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& worker : workers_)
        worker.join();
}

void ParallelRows::run(int count, const std::function<void(int, int)>& pass)
{
    std::lock_guard turn(turn_);
    const int bands = std::min(count, threadCount());
    {
        std::lock_guard lock(mutex_);
        pass_ = &pass;
        count_ = count;
        bands_ = bands;
        pending_ = bands - 1;
        ++generation_;
    }
    wake_.notify_all();
    const auto [begin, end] = band(0, bands, count);
    pass(begin, end);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    pass_ = nullptr;
}

void ParallelRows::work(int index)
{
    std::uint64_t seen = 0;
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        // Workers past the band count, when count is below the thread count, skip the pass without
        // touching pending.
        if (index >= bands_)
            continue;
        const auto* pass = pass_;
        const auto [begin, end] = band(index, bands_, count_);
        lock.unlock();
        (*pass)(begin, end);
        lock.lock();
        if (--pending_ == 0)
            done_.notify_one();
    }
}

} // namespace dp
