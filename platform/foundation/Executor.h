#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace dp {

// Runs work off the main thread. Results come back through Scheduler::post.
class Executor {
public:
    using Task = std::function<void()>;
    virtual ~Executor() = default;
    virtual void run(Task task) = 0;
};

// A pool of worker threads (QThreadPool) of the running program.
class ThreadPoolExecutor final : public Executor {
public:
    void run(Task task) override;
};

// Holds the work until a test runs it, on the test's own thread, in order.
class ManualExecutor final : public Executor {
public:
    void run(Task task) override;
    // Runs everything queued, including what the tasks queue; gives how many ran.
    int runAll();
    int pendingCount() const;

private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

} // namespace dp
