#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

namespace dp {

// Runs work off the main thread. Results come back through Scheduler::post.
class Executor {
public:
    using Task = std::function<void()>;
    virtual ~Executor() = default;
    virtual void run(Task task) = 0;
};

// A pool of worker threads (a QThreadPool of its own) of the running program.
class ThreadPoolExecutor final : public Executor {
public:
    ThreadPoolExecutor();
    ~ThreadPoolExecutor() override; // shuts down
    ThreadPoolExecutor(const ThreadPoolExecutor&) = delete;
    ThreadPoolExecutor& operator=(const ThreadPoolExecutor&) = delete;

    // Work handed over after shutting down is dropped.
    void run(Task task) override;
    // Drops the work not yet started and waits for the work under way: afterwards none of its tasks runs or
    // reaches anything again. Call it before the services that its tasks use go away; never from a task.
    void shutDown();

private:
    std::mutex mutex_;
    bool shutDown_ = false;
    std::unique_ptr<QThreadPool> pool_;
};

} // namespace dp
