#include "ui/controls/EqualizerMotion.h"

#include <QAbstractAnimation>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace dp;
using namespace dp::equalizer;

TEST(EqualizerBars, ScalesSwingOutOfStepFromTheirOffsets)
{
    const struct {
        int bar;
        double seconds;
        double scale;
    } cases[] = {
        {0, 0, 0.25},            // bar 0 starts at the bottom of its swing
        {0, 0.23, 0.625},        // half way up: the curve is symmetric
        {0, 0.46, 1.0},          // the top
        {0, 0.69, 0.625},        // half way down
        {0, 0.92, 0.25},         // one full cycle is two swings
        {1, 0.14, 0.625},        // bar 1 starts 0.17 s in: half way up its 0.62 s swing at 0.31 s
        {1, 0.45, 1.0},
        {2, 0.04, 1.0},          // bar 2 starts 0.34 s into its 0.38 s swing
        {2, 0.42, 0.25},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(barScale(c.bar, c.seconds), c.scale, 1e-3) << c.bar << " at " << c.seconds;
    // Out of step: at no moment in the first seconds do the three scales agree.
    for (double t = 0; t < 3; t += 0.05)
        EXPECT_FALSE(barScale(0, t) == barScale(1, t) && barScale(1, t) == barScale(2, t)) << t;
}

TEST(EqualizerBars, BarsAreCentredInTheirItem)
{
    const QSizeF size(20, 18);
    EXPECT_EQ(barRect(size, 0, 1.0), QRectF(3.5, 0, 3, 18));
    EXPECT_EQ(barRect(size, 2, 1.0), QRectF(13.5, 0, 3, 18)) << "the group runs from 3.5 to 16.5";
    EXPECT_EQ(barRect(size, 1, 0.25), QRectF(8.5, 6.75, 3, 4.5)) << "resting 4.5 tall about the middle";
    EXPECT_EQ(barRect(QSizeF(10, 4), 0, 1.0).left(), -1.5) << "narrower than the group: it starts left of 0";
}

TEST(EqualizerBars, RestingBarsRunNoAnimation)
{
    EqualizerMotion motion;
    auto* clock = motion.findChild<QAbstractAnimation*>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(motion.scale0(), restingScale);

    motion.setRunning(true);
    EXPECT_EQ(clock->state(), QAbstractAnimation::Running);
    EXPECT_EQ(motion.starts(), 1);
    motion.setRunning(true);
    EXPECT_EQ(motion.starts(), 1) << "the same flag again keeps the phase";

    QSignalSpy scales(&motion, &EqualizerMotion::scalesChanged);
    motion.setRunning(false);
    EXPECT_EQ(clock->state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(scales.count(), 1);
    for (double scale : {motion.scale0(), motion.scale1(), motion.scale2()})
        EXPECT_EQ(scale, restingScale);

    motion.restart();
    EXPECT_EQ(clock->state(), QAbstractAnimation::Stopped) << "a new size leaves resting bars resting";
    motion.setRunning(true);
    motion.restart();
    EXPECT_EQ(motion.starts(), 3) << "a new size starts the pulse over";
}
