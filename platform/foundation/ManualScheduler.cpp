/*
 * Each timer or delayed task is an Entry shared by the scheduler's list and the returned handle,
 * so a handle ends work by marking its entry. advance() picks the earliest unended entry due by
 * the target, sets the clock to it, reschedules or ends it, runs it and the posted tasks, then
 * drops ended entries.
 */
#include "platform/foundation/ManualScheduler.h"

#include <algorithm>

namespace dp {

struct ManualScheduler::Entry {
    bool repeating = false;
    double interval = 0;
    double tolerance = 0;
    Date due;
    std::uint64_t order = 0;
    Task task;
    bool ended = false;
    bool cancelled = false;
};

namespace {

class ManualTimer final : public RepeatingTimer {
public:
    explicit ManualTimer(std::shared_ptr<ManualScheduler::Entry> entry) : entry_(std::move(entry)) {}
    void invalidate() override
    {
        // Clearing the task releases what it captured, and nextDue skips an entry marked ended.
        entry_->ended = true;
        entry_->task = nullptr;
    }
    bool isValid() const override { return !entry_->ended; }
    double interval() const override { return entry_->interval; }
    double tolerance() const override { return entry_->tolerance; }

private:
    std::shared_ptr<ManualScheduler::Entry> entry_;
};

class ManualWork final : public DelayedWork {
public:
    explicit ManualWork(std::shared_ptr<ManualScheduler::Entry> entry) : entry_(std::move(entry)) {}
    void cancel() override
    {
        // Work that already ran or was cancelled keeps its state, so isCancelled is true only for
        // work cancelled before it ran.
        if (!entry_->ended)
            entry_->cancelled = true;
        entry_->ended = true;
        entry_->task = nullptr;
    }
    bool isCancelled() const override { return entry_->cancelled; }

private:
    std::shared_ptr<ManualScheduler::Entry> entry_;
};

} // namespace

ManualScheduler::ManualScheduler(Date start, QTimeZone zone) : now_(start), zone_(std::move(zone)) {}

ManualScheduler::~ManualScheduler() = default;

std::shared_ptr<RepeatingTimer> ManualScheduler::scheduleRepeating(double interval, double tolerance,
                                                                   std::optional<Date> firstFire, Task task)
{
    auto entry = std::make_shared<Entry>();
    entry->repeating = true;
    entry->interval = interval;
    entry->tolerance = tolerance;
    // A first fire date in the past falls due now; with none given, the first fire is one interval
    // away.
    entry->due = firstFire ? std::max(*firstFire, now_) : now_.addingSeconds(interval);
    entry->order = sequence_++;
    entry->task = std::move(task);
    entries_.push_back(entry);
    return std::make_shared<ManualTimer>(entry);
}

std::shared_ptr<DelayedWork> ManualScheduler::scheduleAfter(double delay, Task task)
{
    auto entry = std::make_shared<Entry>();
    // A negative delay counts as zero, so the work runs at the next advance, even advance(0).
    entry->due = now_.addingSeconds(std::max(0.0, delay));
    entry->order = sequence_++;
    entry->task = std::move(task);
    entries_.push_back(entry);
    return std::make_shared<ManualWork>(entry);
}

void ManualScheduler::post(Task task)
{
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(task));
}

void ManualScheduler::runPosted()
{
    for (;;) {
        Task task;
        {
            std::lock_guard lock(postMutex_);
            if (posted_.empty())
                return;
            task = std::move(posted_.front());
            posted_.pop_front();
        }
        task();
    }
}

std::shared_ptr<ManualScheduler::Entry> ManualScheduler::nextDue(Date limit) const
{
    std::shared_ptr<Entry> best;
    for (const auto& entry : entries_) {
        if (entry->ended || entry->due > limit)
            continue;
        // The earliest due time wins; equal due times go to the entry scheduled, or last
        // rescheduled, first.
        if (!best || entry->due < best->due || (entry->due == best->due && entry->order < best->order))
            best = entry;
    }
    return best;
}

void ManualScheduler::advance(double seconds)
{
    const Date target = now_.addingSeconds(std::max(0.0, seconds));
    runPosted();
    while (auto entry = nextDue(target)) {
        now_ = std::max(now_, entry->due);
        Task task = entry->task; // the task may end its own entry
        if (entry->repeating) {
            // The next fire counts from the due time, not from when the task ran, and the
            // microsecond floor keeps a zero interval from looping forever: from clock 0 with
            // interval 3, advance(10) fires at 3, 6 and 9 and leaves 12 due.
            entry->due = entry->due.addingSeconds(std::max(entry->interval, 1e-6));
            // A fresh order puts this entry behind others already due at the same time.
            entry->order = sequence_++;
        } else {
            entry->ended = true;
            entry->task = nullptr;
        }
        if (task)
            task();
        runPosted();
        // Ended entries leave the list here, whether they ran once, were cancelled or were
        // invalidated, even by the task itself.
        std::erase_if(entries_, [](const auto& e) { return e->ended; });
    }
    // The clock ends at the target even when nothing fell due exactly then.
    now_ = target;
    runPosted();
}

std::vector<ManualScheduler::TimerInfo> ManualScheduler::activeTimers() const
{
    std::vector<TimerInfo> timers;
    for (const auto& entry : entries_)
        if (entry->repeating && !entry->ended)
            timers.push_back({entry->interval, entry->tolerance, entry->due});
    return timers;
}

int ManualScheduler::pendingWorkCount() const
{
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->repeating && !e->ended; }));
}

} // namespace dp
