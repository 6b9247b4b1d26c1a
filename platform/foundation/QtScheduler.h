#pragma once

#include "platform/foundation/Scheduler.h"

#include <QObject>
#include <QPointer>

namespace dp {

// The scheduler of the running program: QTimer on the main thread and queued calls for posts. Its timers and the
// posts that have not run yet go with it: they never run once it is gone.
class QtScheduler final : public Scheduler {
public:
    // Made on the main thread; `mainThreadContext` lives there as long as the scheduler.
    explicit QtScheduler(QObject* mainThreadContext);
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    Date now() const override;
    QTimeZone timeZone() const override;
    std::shared_ptr<RepeatingTimer> scheduleRepeating(double interval, double tolerance,
                                                      std::optional<Date> firstFire, Task task) override;
    std::shared_ptr<DelayedWork> scheduleAfter(double delay, Task task) override;
    void post(Task task) override;

private:
    QPointer<QObject> context_; // a child of the given context, deleted with the scheduler
};

} // namespace dp
