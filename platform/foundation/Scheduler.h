#pragma once

#include "platform/foundation/Date.h"

#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>

namespace dp {

// A repeating timer. Invalidating it stops it for good; dropping the last handle does not.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    virtual double interval() const = 0;
    virtual double tolerance() const = 0;
};

// Delayed work that can be cancelled until it has run. A cancelled item stays cancelled.
class DelayedWork {
public:
    virtual ~DelayedWork() = default;
    virtual void cancel() = 0;
    virtual bool isCancelled() const = 0;
};

// The main thread's clock, timers, delayed work and posts. Everything except post() is main-thread only.
class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    virtual Date now() const = 0;
    virtual QTimeZone timeZone() const = 0;

    // Fires every `interval` seconds, first at `firstFire` when given, else one interval from now.
    virtual std::shared_ptr<RepeatingTimer> scheduleRepeating(double interval, double tolerance,
                                                              std::optional<Date> firstFire, Task task) = 0;
    // Runs `task` once on the main thread after `delay` seconds unless cancelled first.
    virtual std::shared_ptr<DelayedWork> scheduleAfter(double delay, Task task) = 0;
    // Runs `task` on the main thread soon. Safe to call from any thread.
    virtual void post(Task task) = 0;

    // The local hour of the day (0…23) of a date.
    int localHour(Date date) const;
    // The first whole-minute boundary strictly after a date, in local time.
    Date nextMinuteBoundary(Date date) const;
};

} // namespace dp
