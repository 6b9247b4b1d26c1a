/*
 * Cycles the hero index over the featured presets, calling featuredCount_ on each use so the count
 * follows the catalogue. The timer runs only while it is wanted, not suspended and there are at
 * least two presets. schedule() drops any old timer and checks these conditions again whenever one
 * of them changes.
 */
#include "ui/gallery/HeroCarousel.h"

#include <QPointer>
#include <algorithm>

namespace dp {

HeroCarousel::HeroCarousel(Scheduler& scheduler, std::function<int()> featuredCount, QObject* parent)
    : QObject(parent), scheduler_(scheduler), featuredCount_(std::move(featuredCount))
{
}

HeroCarousel::~HeroCarousel()
{
    stopHeroTimer();
}

int HeroCarousel::shownIndex() const
{
    // heroIndex_ can outgrow a shrunken count, so the modulo keeps the shown index in range, and
    // max(…, 1) avoids division by zero when nothing is featured.
    return heroIndex_ % std::max(featuredCount_(), 1);
}

void HeroCarousel::setHeroIndex(int index)
{
    if (index == heroIndex_)
        return;
    heroIndex_ = index;
    emit heroIndexChanged();
}

void HeroCarousel::stepHero(bool backward)
{
    const int n = featuredCount_();
    // Backward adds n - 1 instead of subtracting, so the index stays non-negative: with 5 presets,
    // 0 becomes 4. Restarting the timer gives a full interval after a manual step.
    setHeroIndex((backward ? heroIndex_ + n - 1 : heroIndex_ + 1) % std::max(n, 1));
    startHeroTimer();
}

void HeroCarousel::advanceHero()
{
    setHeroIndex((heroIndex_ + 1) % std::max(featuredCount_(), 1));
}

void HeroCarousel::startHeroTimer()
{
    wanted_ = true;
    schedule();
}

void HeroCarousel::schedule()
{
    // The old timer is invalidated before it is replaced, so two timers never advance the hero.
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    if (!wanted_ || suspended_ || featuredCount_() < 2)
        return;
    QPointer<HeroCarousel> self(this);
    // The QPointer skips a tick that arrives after the carousel is gone.
    timer_ = scheduler_.scheduleRepeating(interval, 0, std::nullopt, [self] {
        if (self)
            self->advanceHero();
    });
}

void HeroCarousel::stopHeroTimer()
{
    wanted_ = false;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void HeroCarousel::setSuspended(bool suspended)
{
    if (suspended == suspended_)
        return;
    suspended_ = suspended;
    // Resuming makes a new timer, so the interval starts again from zero.
    schedule();
}

} // namespace dp
