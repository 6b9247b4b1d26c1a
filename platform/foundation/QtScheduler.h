#pragma once

#include "platform/foundation/Scheduler.h"

#include <QObject>
#include <QPointer>

namespace dp {

// The scheduler of the running program: QTimer on the main thread and queued calls for posts.
class QtScheduler final : public Scheduler {
public:
    // `mainThreadContext` must live on the main thread as long as the scheduler.
    explicit QtScheduler(QObject* mainThreadContext);

    Date now() const override;
    QTimeZone timeZone() const override;
    std::shared_ptr<RepeatingTimer> scheduleRepeating(double interval, double tolerance,
                                                      std::optional<Date> firstFire, Task task) override;
    std::shared_ptr<DelayedWork> scheduleAfter(double delay, Task task) override;
    void post(Task task) override;

private:
    QPointer<QObject> context_;
};

} // namespace dp
