#pragma once

#include "platform/compositor/Transaction.h"

#include <QElapsedTimer>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

namespace dp {

class Layer;

// The time that layer animations run on, the open transactions, and the ticks that move running animations on.
// It ticks only while some animation runs; each tick ends the animations that are over (running their
// transactions' completions) and has the layers that still animate drawn again. Main thread only.
class AnimationClock {
public:
    struct OpenTransaction {
        TransactionSettings settings;
        std::shared_ptr<TransactionGroup> group = std::make_shared<TransactionGroup>();
        std::function<void()> completion;
    };

    virtual ~AnimationClock() = default;

    // Seconds on a monotonic scale.
    virtual double now() const = 0;

    // How a property change made now animates; none outside a transaction or with actions disabled.
    std::optional<TransactionSettings> implicitAnimation() const;
    // The groups of every open transaction: an animation added now belongs to each of them.
    std::vector<std::shared_ptr<TransactionGroup>> openGroups() const;

    void beginTransaction();
    OpenTransaction& currentTransaction() { return open_.back(); }
    void commitTransaction();
    bool hasOpenTransaction() const { return !open_.empty(); }

    // Layers tell the clock when they start animating.
    void layerStartedAnimating(const std::shared_ptr<Layer>& layer);
    bool isTicking() const { return ticking_; }

protected:
    // Moves the running animations on: ends those that are over and redraws the others.
    void tick();
    virtual void ticking(bool on) = 0;

private:
    void remember(const std::shared_ptr<Layer>& layer);

    std::vector<OpenTransaction> open_;
    std::vector<std::weak_ptr<Layer>> animating_;
    bool ticking_ = false;
};

// The program's clock: monotonic time and a display-rate timer that runs only while something animates.
class QtAnimationClock final : public AnimationClock {
public:
    explicit QtAnimationClock(int frameIntervalMs = 16);
    double now() const override;
    int ticksSoFar() const { return ticks_; }

protected:
    void ticking(bool on) override;

private:
    QElapsedTimer elapsed_;
    QTimer timer_;
    int ticks_ = 0;
};

} // namespace dp
