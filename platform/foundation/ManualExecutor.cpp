/*
 * Queues tasks under a mutex and runs them on the caller's thread only when runAll empties the
 * queue.
 */
#include "platform/foundation/ManualExecutor.h"

namespace dp {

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
            // The lock is released before the task runs, so a task can queue more work for this
            // same loop.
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
