/*
 * Keeps a stack of open transactions and a weak list of the layers whose animations are running. A
 * nested transaction inherits the settings of the one around it, and a commit pops the innermost
 * one and commits its group with its completion. A layer that starts animating turns ticking on;
 * each tick ends the finished animations, keeps only the layers still animating, and turns ticking
 * off when none are left. QtAnimationClock drives the ticks from a precise QTimer and reads the
 * time from an elapsed timer started at construction.
 */
#include "platform/compositor/AnimationClock.h"

#include "platform/compositor/Layer.h"

#include <algorithm>

namespace dp {

std::optional<TransactionSettings> AnimationClock::implicitAnimation() const
{
    // Only the settings of the innermost transaction count.
    if (open_.empty())
        return std::nullopt;
    const TransactionSettings& settings = open_.back().settings;
    if (settings.disableActions || settings.duration <= 0)
        return std::nullopt;
    return settings;
}

std::vector<std::shared_ptr<TransactionGroup>> AnimationClock::openGroups() const
{
    std::vector<std::shared_ptr<TransactionGroup>> groups;
    groups.reserve(open_.size());
    for (const OpenTransaction& transaction : open_)
        groups.push_back(transaction.group);
    return groups;
}

void AnimationClock::beginTransaction()
{
    // With an outer transaction open, this one copies its settings, so disabling actions outside
    // also disables them inside.
    OpenTransaction transaction;
    if (!open_.empty())
        transaction.settings = open_.back().settings;
    open_.push_back(std::move(transaction));
}

void AnimationClock::commitTransaction()
{
    // A commit without a matching begin is ignored.
    if (open_.empty())
        return;
    // Popped before the group commits, so anything run during the commit sees the stack without
    // this transaction.
    OpenTransaction transaction = std::move(open_.back());
    open_.pop_back();
    transaction.group->commit(std::move(transaction.completion));
}

void AnimationClock::layerStartedAnimating(const std::shared_ptr<Layer>& layer)
{
    remember(layer);
    if (!ticking_) {
        ticking_ = true;
        ticking(true);
    }
}

void AnimationClock::remember(const std::shared_ptr<Layer>& layer)
{
    // Compares locked pointers, so a live layer is listed only once.
    const bool known = std::any_of(animating_.begin(), animating_.end(),
                                   [&](const std::weak_ptr<Layer>& weak) { return weak.lock() == layer; });
    if (!known)
        animating_.push_back(layer);
}

void AnimationClock::tick()
{
    // Locks the live layers first and then clears the list, so expired layers drop out and layers
    // added during the loop land in a fresh list.
    std::vector<std::shared_ptr<Layer>> layers;
    for (const auto& weak : animating_)
        if (auto layer = weak.lock())
            layers.push_back(std::move(layer));
    animating_.clear();
    const double time = now();
    for (const auto& layer : layers) {
        layer->endAnimationsOverAt(time);
        if (layer->hasAnimations()) {
            layer->markChanged();
            remember(layer);
        }
    }
    // Completions run above may have started new animations on other layers; they were added to animating_.
    if (animating_.empty() && ticking_) {
        ticking_ = false;
        ticking(false);
    }
}

QtAnimationClock::QtAnimationClock(int frameIntervalMs)
{
    elapsed_.start();
    timer_.setInterval(frameIntervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // ticks_ counts the timer firings.
        ++ticks_;
        tick();
    });
}

double QtAnimationClock::now() const
{
    // Seconds since construction.
    return static_cast<double>(elapsed_.nsecsElapsed()) / 1e9;
}

void QtAnimationClock::ticking(bool on)
{
    if (on)
        timer_.start();
    else
        timer_.stop();
}

} // namespace dp
