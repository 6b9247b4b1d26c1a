#pragma once

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QVariantAnimation>

namespace dp::test {

// The clock of the interface's animations (fades, slides, springs) while it lives: they stand still until the
// test moves them with advance(). Made and dropped on the main thread.
//
//     SteppedAnimations animations;
//     controller.turnOff(true, 0);   // the card starts to slide out, and stays at its start
//     animations.advance(110);       // half way
//
// Qt's animation timer starts counting afresh whenever no animation is left, and then reads the wall clock until
// its driver starts again; an animation of its own that never ends keeps the count going on this driver alone.
class SteppedAnimations final : public QAnimationDriver {
public:
    SteppedAnimations()
    {
        install();
        keepCounting_.setDuration(1000);
        keepCounting_.setLoopCount(-1);
        keepCounting_.setStartValue(0.0);
        keepCounting_.setEndValue(1.0);
        keepCounting_.start();
        takeOnNewAnimations();
    }
    ~SteppedAnimations() override
    {
        keepCounting_.stop();
        uninstall();
    }
    SteppedAnimations(const SteppedAnimations&) = delete;
    SteppedAnimations& operator=(const SteppedAnimations&) = delete;

    // Moves the running animations on by `milliseconds`.
    void advance(int milliseconds)
    {
        takeOnNewAnimations();
        elapsed_ += milliseconds;
        QAnimationDriver::advance();
    }
    qint64 elapsed() const override { return elapsed_; }

protected:
    void start() override
    {
        elapsed_ = 0;
        QAnimationDriver::start();
    }

private:
    // Animations started since the last step are taken on by the event loop, in two queued steps.
    static void takeOnNewAnimations()
    {
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
    }

    qint64 elapsed_ = 0;
    QVariantAnimation keepCounting_;
};

} // namespace dp::test
