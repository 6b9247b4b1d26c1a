/*
 * Implements the Scheduler on Qt. Each timer or delayed work item is a QTimer parented to the
 * scheduler's private context object, and it shares a TimerState with the lambda connected to its
 * timeout, so the task keeps running after the returned handle is dropped. It ends only when
 * invalidated, cancelled, fired once, or deleted with the context. Posts are queued calls on that
 * same context, so deleting the context in the destructor drops the timers and the pending posts
 * together. Seconds become whole milliseconds clamped to an int.
 */
#include "platform/foundation/QtScheduler.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace dp {
namespace {

// Rounds to the nearest millisecond and clamps to [0, INT32_MAX], the range QTimer takes. Negative
// delays become 0; for example, 0.0004 s gives 0 and 1.5 s gives 1500.
int toMilliseconds(double seconds)
{
    return static_cast<int>(std::clamp(std::llround(seconds * 1000.0), 0LL, static_cast<long long>(INT32_MAX)));
}

// Qt offers timer classes instead of a tolerance: a coarse timer may be 5 % late, a very coarse one a second.
Qt::TimerType timerTypeFor(double interval, double tolerance)
{
    // For example, interval 60 s with tolerance 1 s gives very coarse, interval 10 s with
    // tolerance 0.5 gives coarse (0.5 ≥ 0.5), and interval 1 s with tolerance 0.01 gives precise.
    if (tolerance >= 1.0 && interval >= 10.0)
        return Qt::VeryCoarseTimer;
    if (tolerance >= interval * 0.05)
        return Qt::CoarseTimer;
    return Qt::PreciseTimer;
}

// The timer's state is shared between the handle and the QTimer's slot: like a run-loop timer, it keeps firing
// after the last handle is gone, until it is invalidated.
struct TimerState {
    Scheduler::Task task;
    QPointer<QTimer> timer;
    // Set once the timer is invalidated or cancelled. The slot checks it before running the task.
    bool ended = false;

    void end()
    {
        ended = true;
        // Dropping the task releases whatever it captured, even while handles to the state remain.
        task = nullptr;
        if (timer) {
            timer->stop();
            // Uses deleteLater rather than delete, because end() may be called from inside this
            // timer's own timeout slot.
            timer->deleteLater();
        }
        // Clearing the pointer makes later checks see no timer before the deferred deletion
        // happens.
        timer.clear();
    }
};

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer(QObject* context, double interval, double tolerance, int firstDelayMs, Scheduler::Task task)
        : interval_(interval), tolerance_(tolerance), state_(std::make_shared<TimerState>())
    {
        state_->task = std::move(task);
        auto* timer = new QTimer(context);
        state_->timer = timer;
        timer->setTimerType(timerTypeFor(interval, tolerance));
        // The repeating interval is at least 1 ms, because a zero-interval QTimer fires on every
        // event-loop pass.
        const int intervalMs = std::max(1, toMilliseconds(interval));
        // The lambda holds the state by shared_ptr, which keeps it alive for as long as the
        // connection exists. The timer is also the connection's context, so the slot goes away
        // when the timer is deleted.
        QObject::connect(timer, &QTimer::timeout, timer, [state = state_, intervalMs] {
            // The timer is started with the first delay as its interval. On its first timeout it
            // switches to the real interval, so every later fire comes one interval apart.
            if (state->timer && state->timer->interval() != intervalMs)
                state->timer->setInterval(intervalMs);
            if (!state->ended && state->task) {
                Scheduler::Task task = state->task; // the task may invalidate this timer
                task();
            }
        });
        timer->start(firstDelayMs);
    }

    void invalidate() override { state_->end(); }
    bool isValid() const override { return !state_->ended; }
    double interval() const override { return interval_; }
    double tolerance() const override { return tolerance_; }

private:
    double interval_;
    double tolerance_;
    std::shared_ptr<TimerState> state_;
};

// Like a dispatched work item, it runs even when nobody holds the handle any more, unless it was cancelled.
class QtDelayedWork final : public DelayedWork {
public:
    QtDelayedWork(QObject* context, double delay, Scheduler::Task task) : state_(std::make_shared<TimerState>())
    {
        state_->task = std::move(task);
        auto* timer = new QTimer(context);
        state_->timer = timer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [state = state_] {
            // The task is moved out and the state ended before the task runs, which leaves the
            // timer stopped. Restoring `ended` to its earlier value makes isCancelled() report
            // false for work that ran instead of being cancelled.
            Scheduler::Task task = std::move(state->task);
            const bool cancelled = state->ended;
            state->end();
            state->ended = cancelled;
            if (!cancelled && task)
                task();
        });
        timer->start(toMilliseconds(delay));
    }

    void cancel() override { state_->end(); }
    bool isCancelled() const override { return state_->ended; }

private:
    std::shared_ptr<TimerState> state_;
};

} // namespace

// The context is a child of the given object, so it is deleted with that object at the latest. The
// QPointer notices if the parent deletes it first.
QtScheduler::QtScheduler(QObject* mainThreadContext) : context_(new QObject(mainThreadContext)) {}

QtScheduler::~QtScheduler()
{
    // Deleting the context deletes every QTimer made under it and discards queued posts addressed
    // to it. data() is null if the parent already deleted the context, and deleting null does
    // nothing.
    delete context_.data();
}

Date QtScheduler::now() const
{
    return Date::fromDateTime(QDateTime::currentDateTimeUtc());
}

QTimeZone QtScheduler::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

std::shared_ptr<RepeatingTimer> QtScheduler::scheduleRepeating(double interval, double tolerance,
                                                               std::optional<Date> firstFire, Task task)
{
    // A first fire in the past gives a zero delay, so the timer fires on the next event-loop pass.
    // Without a first fire, the first delay is one interval.
    const double firstDelay = firstFire ? std::max(0.0, firstFire->secondsSince(now())) : interval;
    return std::make_shared<QtRepeatingTimer>(context_, interval, tolerance, toMilliseconds(firstDelay),
                                              std::move(task));
}

std::shared_ptr<DelayedWork> QtScheduler::scheduleAfter(double delay, Task task)
{
    return std::make_shared<QtDelayedWork>(context_, delay, std::move(task));
}

void QtScheduler::post(Task task)
{
    // The functor is queued to the context's thread, which is the main thread, so it runs there
    // whatever thread post() is called from.
    QMetaObject::invokeMethod(context_.data(), std::move(task), Qt::QueuedConnection);
}

} // namespace dp
