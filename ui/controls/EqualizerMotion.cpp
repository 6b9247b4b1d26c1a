/*
 * Drives the bars of an equalizer: barScale turns a time into a bar's height along an eased swing,
 * and EqualizerMotion keeps the current scales, updating them on its own scheduled steps or when
 * its window's FrameSharing announces a frame. Its own steps announce a frame too, and frames from
 * elsewhere push its next step back. Stopping cancels the pending step and sets every bar to its
 * resting scale.
 */
#include "ui/controls/EqualizerMotion.h"

#include "platform/foundation/QtScheduler.h"
#include "ui/controls/FrameSharing.h"

#include <QEasingCurve>
#include <cmath>

namespace dp {

namespace equalizer {

namespace {
const QEasingCurve& easeInEaseOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        // These control points give the CSS ease-in-out curve.
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}
} // namespace

double barScale(int bar, double seconds)
{
    // Bars past the end of the table reuse its durations in turn.
    const double swing = swingSeconds[size_t(bar) % swingSeconds.size()];
    // Each bar runs offset in time by its phase offset; one cycle, up and down, lasts twice the
    // swing.
    const double t = std::fmod(seconds + bar * phaseOffsetSeconds, 2 * swing);
    // An autoreversed swing runs the same curve backwards on its way down.
    const double progress = t < swing ? t / swing : (2 * swing - t) / swing;
    // Progress 0 gives restingScale, 1 gives full height.
    return restingScale + (1 - restingScale) * easeInEaseOut().valueForProgress(progress);
}

QRectF barRect(QSizeF size, int bar, double scale)
{
    const double groupWidth = barCount * barWidth + (barCount - 1) * barGap;
    // The group is centred across the width, and bar i starts i × (barWidth + barGap) from its
    // left edge; each bar is centred vertically.
    const double left = (size.width() - groupWidth) * 0.5 + bar * (barWidth + barGap);
    const double height = size.height() * scale;
    return QRectF(left, (size.height() - height) * 0.5, barWidth, height);
}

} // namespace equalizer

EqualizerMotion::EqualizerMotion(QObject* parent)
    : QObject(parent), ownScheduler_(std::make_unique<QtScheduler>(this)), scheduler_(*ownScheduler_)
{
}

// The scheduler is borrowed and must outlive this object.
EqualizerMotion::EqualizerMotion(Scheduler& scheduler, QObject* parent) : QObject(parent), scheduler_(scheduler) {}

EqualizerMotion::~EqualizerMotion()
{
    // Cancelled so the pending callback can't reach a destroyed object.
    if (nextStep_)
        nextStep_->cancel();
}

void EqualizerMotion::setRunning(bool running)
{
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
    // restart both starts the motion and stops it, depending on running_.
    restart();
}

void EqualizerMotion::setWindow(QQuickWindow* window)
{
    if (window == window_)
        return;
    // The old window's connection is dropped before the new one is followed.
    disconnect(following_);
    window_ = window;
    if (window)
        following_ = connect(&FrameSharing::of(*window), &FrameSharing::frameComing, this, &EqualizerMotion::followFrame);
    emit windowChanged();
}

void EqualizerMotion::restart()
{
    if (nextStep_)
        nextStep_->cancel();
    nextStep_.reset();
    if (!running_) {
        rest();
        return;
    }
    ++starts_;
    started_ = scheduler_.now();
    lastStep_ = started_;
    // The bars show time 0 at once rather than waiting a step.
    show(0);
    scheduleStep();
}

void EqualizerMotion::step()
{
    lastStep_ = scheduler_.now();
    show(lastStep_.secondsSince(started_));
    scheduleStep();
    if (window_) {
        // Set so that followFrame, reached through this announcement, ignores the frame this step
        // itself caused.
        announcing_ = true;
        FrameSharing::of(*window_).announceFrame();
        announcing_ = false;
    }
}

void EqualizerMotion::followFrame()
{
    if (!running_ || announcing_)
        return;
    // Frames closer together than shortestStepSeconds leave the scales as they are.
    if (scheduler_.now().secondsSince(lastStep_) >= shortestStepSeconds) {
        lastStep_ = scheduler_.now();
        show(lastStep_.secondsSince(started_));
    }
    // The next own step counts from the latest frame, so that frames coming steadily keep it from ever coming.
    scheduleStep();
}

void EqualizerMotion::scheduleStep()
{
    // Only one step is ever pending.
    if (nextStep_)
        nextStep_->cancel();
    nextStep_ = scheduler_.scheduleAfter(stepSeconds, [this] { step(); });
}

void EqualizerMotion::show(double seconds)
{
    for (int bar = 0; bar < equalizer::barCount; ++bar)
        scales_[size_t(bar)] = equalizer::barScale(bar, seconds);
    emit scalesChanged();
}

void EqualizerMotion::rest()
{
    scales_.fill(equalizer::restingScale);
    emit scalesChanged();
}

} // namespace dp
