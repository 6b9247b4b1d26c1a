#pragma once

#include "platform/compositor/Animation.h"

#include <functional>
#include <memory>

namespace dp {

class AnimationClock;

// The animations started while one transaction was open, and what runs once the last of them has ended.
class TransactionGroup {
public:
    void animationStarted() { ++running_; }
    void animationEnded();
    // The transaction is committed: the completion runs now when nothing runs, else when the last animation ends.
    void commit(std::function<void()> completion);

private:
    void finishIfDone();

    int running_ = 0;
    bool committed_ = false;
    std::function<void()> completion_;
};

// What a property change inside a transaction does: animate implicitly (actions on, duration above 0) or not.
struct TransactionSettings {
    double duration = 0.25;
    bool disableActions = false;
    TimingFunction timing = TimingFunction::linear;
};

// A batch of layer changes (main thread). Opened on construction and committed by commit() or on destruction.
// Inside it, changes of opacity, background colour and gradient colours animate over its duration unless actions
// are disabled; outside any transaction they take effect at once. A nested transaction starts from the settings
// of the one around it. The completion runs when the last animation added while the transaction was open ends
// (or is removed or replaced), at once when none was added.
class Transaction {
public:
    explicit Transaction(AnimationClock& clock);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void setAnimationDuration(double seconds);
    void setDisableActions(bool disable);
    void setTimingFunction(TimingFunction timing);
    void setCompletion(std::function<void()> completion);
    void commit();

private:
    AnimationClock& clock_;
    bool open_ = true;
};

} // namespace dp
