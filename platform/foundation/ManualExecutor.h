#pragma once

#include "platform/foundation/Executor.h"

#include <deque>
#include <mutex>

namespace dp {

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
