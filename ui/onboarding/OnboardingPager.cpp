/*
 * Steps through the fixed page list on a scheduler. appear() schedules the symbol's first
 * entrance. advance() and goBack() hide the symbol and schedule the page change. Each scheduled
 * callback clears its own pending handle before it acts. The pending step handle also serves as
 * the lock that drops presses, and the destructor cancels both handles.
 */
#include "ui/onboarding/OnboardingPager.h"

#include "platform/foundation/QtScheduler.h"
#include "ui/onboarding/OnboardingPages.h"

#include <QPointer>
#include <algorithm>

namespace dp {

OnboardingPager::OnboardingPager(QObject* parent)
    : QObject(parent), ownScheduler_(std::make_unique<QtScheduler>(this)), scheduler_(*ownScheduler_)
{
}

OnboardingPager::OnboardingPager(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {}

OnboardingPager::~OnboardingPager()
{
    if (pendingEntrance_)
        pendingEntrance_->cancel();
    if (pendingStep_)
        pendingStep_->cancel();
}

int OnboardingPager::pageCount() const
{
    return onboardingPageCount;
}

bool OnboardingPager::isLast() const
{
    return currentPage_ >= onboardingPageCount - 1;
}

QString OnboardingPager::icon() const
{
    return onboardingPages()[currentPage_].icon;
}

QString OnboardingPager::title() const
{
    return onboardingPages()[currentPage_].title;
}

QString OnboardingPager::subtitle() const
{
    return onboardingPages()[currentPage_].subtitle;
}

QColor OnboardingPager::firstColor() const
{
    return onboardingPages()[currentPage_].first;
}

QColor OnboardingPager::secondColor() const
{
    return onboardingPages()[currentPage_].second;
}

void OnboardingPager::appear()
{
    if (hasAppeared_)
        return;
    hasAppeared_ = true;
    // The guarded pointer makes the callback do nothing once the pager is gone.
    const QPointer<OnboardingPager> self(this);
    pendingEntrance_ = scheduler_.scheduleAfter(entranceDelay, [self] {
        if (!self)
            return;
        self->pendingEntrance_.reset();
        // A step under way brings the next page's symbol in itself.
        if (!self->isStepPending())
            self->setSymbolShown(true, entranceSpringResponse);
    });
}

void OnboardingPager::advance()
{
    // A finished pager takes no more presses, so finished() is emitted only once.
    if (isStepPending() || hasFinished_)
        return;
    if (isLast()) {
        hasFinished_ = true;
        emit finished();
        return;
    }
    step(+1);
}

void OnboardingPager::goBack()
{
    if (isStepPending() || hasFinished_ || currentPage_ < 1)
        return;
    step(-1);
}

void OnboardingPager::step(int by)
{
    setSymbolShown(false, stepSpringResponse);
    const QPointer<OnboardingPager> self(this);
    pendingStep_ = scheduler_.scheduleAfter(stepDelay, [self, by] {
        if (!self)
            return;
        self->pendingStep_.reset();
        // The clamp keeps the page in range: for example, page 0 plus -1 stays at 0.
        self->currentPage_ = std::clamp(self->currentPage_ + by, 0, onboardingPageCount - 1);
        emit self->currentPageChanged();
        self->setSymbolShown(true, stepSpringResponse);
    });
}

void OnboardingPager::setSymbolShown(bool shown, double response)
{
    // Also emits when only the response changes, so the view gets the new spring even while shown
    // stays the same.
    if (symbolShown_ == shown && symbolSpringResponse_ == response)
        return;
    symbolShown_ = shown;
    symbolSpringResponse_ = response;
    emit symbolShownChanged();
}

} // namespace dp
