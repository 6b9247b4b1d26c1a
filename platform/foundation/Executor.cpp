#include "platform/foundation/Executor.h"

#include <QThreadPool>

namespace dp {

ThreadPoolExecutor::ThreadPoolExecutor() : pool_(std::make_unique<QThreadPool>()) {}

ThreadPoolExecutor::~ThreadPoolExecutor()
{
    shutDown();
}

void ThreadPoolExecutor::run(Task task)
{
    std::unique_lock lock(mutex_);
    if (shutDown_) {
        lock.unlock();
        task = nullptr; // what it holds is let go outside the lock
        return;
    }
    pool_->start(std::move(task));
}

void ThreadPoolExecutor::shutDown()
{
    {
        std::lock_guard lock(mutex_);
        shutDown_ = true;
    }
    pool_->clear();
    pool_->waitForDone();
}

void ManualExecutor::run(Task task)
{
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

int ManualExecutor::runAll()
{
    int count = 0;
    for (;;) {
        Task task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty())
                return count;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
        ++count;
    }
}

int ManualExecutor::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(tasks_.size());
}

} // namespace dp
