/*
 * A transaction opens on the clock when constructed and commits at most once, through commit() or
 * its destructor. Its setters write to the clock's current transaction only while it is still
 * open. A group counts running animations and runs its completion once it is committed and the
 * count has fallen to zero.
 */
#include "platform/compositor/Transaction.h"

#include "platform/compositor/AnimationClock.h"

namespace dp {

void TransactionGroup::animationEnded()
{
    --running_;
    finishIfDone();
}

void TransactionGroup::commit(std::function<void()> completion)
{
    committed_ = true;
    completion_ = std::move(completion);
    finishIfDone();
}

void TransactionGroup::finishIfDone()
{
    if (!committed_ || running_ > 0)
        return;
    // The completion is cleared before it is called, so it runs once even if finishIfDone is
    // reached again.
    if (auto completion = std::exchange(completion_, nullptr))
        completion();
}

Transaction::Transaction(AnimationClock& clock) : clock_(clock)
{
    clock_.beginTransaction();
}

Transaction::~Transaction()
{
    commit();
}

void Transaction::setAnimationDuration(double seconds)
{
    if (open_)
        clock_.currentTransaction().settings.duration = seconds;
}

void Transaction::setDisableActions(bool disable)
{
    if (open_)
        clock_.currentTransaction().settings.disableActions = disable;
}

void Transaction::setTimingFunction(TimingFunction timing)
{
    if (open_)
        clock_.currentTransaction().settings.timing = timing;
}

void Transaction::setCompletion(std::function<void()> completion)
{
    if (open_)
        clock_.currentTransaction().completion = std::move(completion);
}

void Transaction::commit()
{
    // After an explicit commit, the destructor's commit finds the transaction closed and does
    // nothing.
    if (!std::exchange(open_, false))
        return;
    clock_.commitTransaction();
}

} // namespace dp
