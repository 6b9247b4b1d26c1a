#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace dp {

// Shares a pass over the rows of a picture out over a few threads. The threads sleep between passes; one pass
// runs at a time (callers from several threads take turns).
class ParallelRows {
public:
    // `threads` counts the calling thread too; 1 runs everything on the caller.
    explicit ParallelRows(int threads);
    ~ParallelRows();
    ParallelRows(const ParallelRows&) = delete;
    ParallelRows& operator=(const ParallelRows&) = delete;

    int threadCount() const { return static_cast<int>(workers_.size()) + 1; }

    // Calls `pass(begin, end)` on consecutive bands covering [0, count) and returns when all are done.
    void run(int count, const std::function<void(int begin, int end)>& pass);

private:
    void work(int index);

    std::mutex turn_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int, int)>* pass_ = nullptr;
    int count_ = 0;
    int bands_ = 0;
    int pending_ = 0;
    std::uint64_t generation_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// Runs a pass on `rows` when given, else on the calling thread alone.
inline void forRows(ParallelRows* rows, int count, const std::function<void(int, int)>& pass)
{
    if (rows && rows->threadCount() > 1 && count > 1)
        rows->run(count, pass);
    else if (count > 0)
        pass(0, count);
}

} // namespace dp
