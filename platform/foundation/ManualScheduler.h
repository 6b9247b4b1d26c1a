#pragma once

#include "platform/foundation/Scheduler.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace dp {

// The tests' scheduler: time stands still until advance() moves it; timers, delayed work and posts then run in
// the order of their due times (ties in the order they were scheduled). Posts run at every step.
class ManualScheduler final : public Scheduler {
public:
    struct TimerInfo {
        double interval;
        double tolerance;
        Date nextFire;
    };

    explicit ManualScheduler(Date start = Date::fromReferenceSeconds(800'000'000.0),
                             QTimeZone zone = QTimeZone::utc());
    ~ManualScheduler() override;

    Date now() const override { return now_; }
    QTimeZone timeZone() const override { return zone_; }
    std::shared_ptr<RepeatingTimer> scheduleRepeating(double interval, double tolerance,
                                                      std::optional<Date> firstFire, Task task) override;
    std::shared_ptr<DelayedWork> scheduleAfter(double delay, Task task) override;
    void post(Task task) override;

    // Moves the clock forward, running everything that falls due on the way.
    void advance(double seconds);
    // Runs the posted tasks (and those they post) without moving the clock.
    void runPosted();
    // Jumps the clock to a date without running timers that fell due in between (a clock change).
    void setNow(Date date) { now_ = date; }
    void setTimeZone(const QTimeZone& zone) { zone_ = zone; }

    // The valid repeating timers, in the order they were scheduled.
    std::vector<TimerInfo> activeTimers() const;
    // The number of delayed work items that are neither cancelled nor run yet.
    int pendingWorkCount() const;

    struct Entry;

private:
    std::shared_ptr<Entry> nextDue(Date limit) const;

    Date now_;
    QTimeZone zone_;
    std::uint64_t sequence_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
    mutable std::mutex postMutex_;
    std::deque<Task> posted_;
};

} // namespace dp
