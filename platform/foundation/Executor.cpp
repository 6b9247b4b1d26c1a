#include "platform/foundation/Executor.h"

#include <QThreadPool>
#include <algorithm>

namespace dp {

namespace {
constexpr int kLeastThreads = 4;
}

ThreadPoolExecutor::ThreadPoolExecutor() : pool_(std::make_unique<QThreadPool>())
{
    // Short tasks (a player's item) must not wait behind long ones (a first picture, a thumbnail, a still) on a
    // machine of one or two cores.
    pool_->setMaxThreadCount(std::max(pool_->maxThreadCount(), kLeastThreads));
}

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

} // namespace dp
