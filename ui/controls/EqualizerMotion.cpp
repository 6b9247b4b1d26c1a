#include "ui/controls/EqualizerMotion.h"

#include <QEasingCurve>
#include <cmath>

namespace dp {

namespace equalizer {

namespace {
const QEasingCurve& easeInEaseOut()
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}
} // namespace

double barScale(int bar, double seconds)
{
    const double swing = swingSeconds[size_t(bar) % swingSeconds.size()];
    const double t = std::fmod(seconds + bar * phaseOffsetSeconds, 2 * swing);
    // An autoreversed swing runs the same curve backwards on its way down.
    const double progress = t < swing ? t / swing : (2 * swing - t) / swing;
    return restingScale + (1 - restingScale) * easeInEaseOut().valueForProgress(progress);
}

QRectF barRect(QSizeF size, int bar, double scale)
{
    const double groupWidth = barCount * barWidth + (barCount - 1) * barGap;
    const double left = (size.width() - groupWidth) * 0.5 + bar * (barWidth + barGap);
    const double height = size.height() * scale;
    return QRectF(left, (size.height() - height) * 0.5, barWidth, height);
}

} // namespace equalizer

// An endless animation whose only job is to tell the motion the time since it started.
class EqualizerMotion::Clock final : public QAbstractAnimation {
public:
    explicit Clock(EqualizerMotion& motion) : QAbstractAnimation(&motion), motion_(motion) {}
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int milliseconds) override { motion_.show(milliseconds / 1000.0); }

private:
    EqualizerMotion& motion_;
};

EqualizerMotion::EqualizerMotion(QObject* parent) : QObject(parent), clock_(new Clock(*this)) {}

EqualizerMotion::~EqualizerMotion() = default;

void EqualizerMotion::setRunning(bool running)
{
    if (running == running_)
        return;
    running_ = running;
    emit runningChanged();
    restart();
}

void EqualizerMotion::restart()
{
    clock_->stop();
    if (!running_) {
        rest();
        return;
    }
    ++starts_;
    show(0);
    clock_->start();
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
