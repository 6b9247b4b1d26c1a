#include "ui/controls/FrameSharing.h"

#include "platform/foundation/QtScheduler.h"

#include <QQuickWindow>
#include <algorithm>

namespace dp {

FrameSharing& FrameSharing::of(QQuickWindow& window)
{
    if (auto* sharing = window.findChild<FrameSharing*>(QString(), Qt::FindDirectChildrenOnly))
        return *sharing;
    return *new FrameSharing(static_cast<QObject*>(&window));
}

FrameSharing::FrameSharing(QObject* parent)
    : QObject(parent), ownScheduler_(std::make_unique<QtScheduler>(this)), scheduler_(*ownScheduler_)
{
}

FrameSharing::FrameSharing(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {}

FrameSharing::~FrameSharing()
{
    if (release_)
        release_->cancel();
}

void FrameSharing::presentFrame(const QObject* picture, std::function<void()> show)
{
    const Date now = scheduler_.now();
    const bool anotherLeads = leader_ && leader_ != picture && now.secondsSince(leaderShown_) < leaderSilenceSeconds;
    if (anotherLeads) {
        auto same = std::find_if(held_.begin(), held_.end(), [&](const Held& held) { return held.picture == picture; });
        if (same != held_.end())
            same->show = std::move(show);
        else
            held_.push_back({picture, std::move(show)});
        if (!release_)
            release_ = scheduler_.scheduleAfter(heldSeconds, [this] {
                release_.reset();
                showHeld();
            });
        return;
    }
    leader_ = picture;
    leaderShown_ = now;
    show();
    announceFrame();
}

void FrameSharing::announceFrame()
{
    showHeld();
    emit frameComing();
}

void FrameSharing::showHeld()
{
    if (release_) {
        release_->cancel();
        release_.reset();
    }
    std::vector<Held> held;
    held.swap(held_);
    for (Held& frame : held)
        if (frame.picture)
            frame.show();
}

} // namespace dp
