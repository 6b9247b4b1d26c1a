#pragma once

#include "platform/foundation/Scheduler.h"

#include <QObject>
#include <functional>
#include <memory>

namespace dp {

// The gallery hero's position in the featured presets and the timer that advances it every 8 s. The featured
// count is asked afresh at every step (max(n, 1) keeps the arithmetic defined for an empty list). At most one
// timer runs: starting invalidates the one before. While suspended (the page can't be seen) no timer runs, and
// on resuming a started timer a new one starts, so the next step comes a full interval later. Main thread only.
class HeroCarousel : public QObject {
    Q_OBJECT
public:
    static constexpr double interval = 8.0;

    HeroCarousel(Scheduler& scheduler, std::function<int()> featuredCount, QObject* parent = nullptr);
    ~HeroCarousel() override;

    // Never negative.
    int heroIndex() const { return heroIndex_; }
    // The position of the preset shown: heroIndex modulo max(n, 1).
    int shownIndex() const;
    bool hasTimer() const { return timer_ != nullptr; }

    // One preset back (true) or forward (false), wrapping, then the timer starts again.
    void stepHero(bool backward);
    // One preset forward, wrapping: the timer's step.
    void advanceHero();
    // (Re)starts the timer when there are at least two featured presets.
    void startHeroTimer();
    void stopHeroTimer();

    bool isSuspended() const { return suspended_; }
    // Stops the timer while suspended; resuming starts it again.
    void setSuspended(bool suspended);

signals:
    void heroIndexChanged();

private:
    void setHeroIndex(int index);
    // The timer as wanted and allowed: a new one, or none.
    void schedule();

    Scheduler& scheduler_;
    std::function<int()> featuredCount_;
    int heroIndex_ = 0;
    std::shared_ptr<RepeatingTimer> timer_;
    bool wanted_ = false; // between startHeroTimer and stopHeroTimer
    bool suspended_ = false;
};

} // namespace dp
