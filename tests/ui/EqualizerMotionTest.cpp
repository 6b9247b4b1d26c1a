#include "ui/controls/EqualizerMotion.h"

#include "platform/foundation/ManualScheduler.h"
#include "ui/controls/FrameSharing.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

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

TEST(EqualizerBars, RestingBarsScheduleNothing)
{
    ManualScheduler scheduler;
    EqualizerMotion motion(scheduler);
    EXPECT_EQ(scheduler.pendingWorkCount(), 0);
    EXPECT_EQ(motion.scale0(), restingScale);

    motion.setRunning(true);
    EXPECT_EQ(scheduler.pendingWorkCount(), 1);
    EXPECT_EQ(motion.starts(), 1);
    motion.setRunning(true);
    EXPECT_EQ(motion.starts(), 1) << "the same flag again keeps the phase";

    QSignalSpy scales(&motion, &EqualizerMotion::scalesChanged);
    motion.setRunning(false);
    EXPECT_EQ(scheduler.pendingWorkCount(), 0);
    EXPECT_EQ(scales.count(), 1);
    for (double scale : {motion.scale0(), motion.scale1(), motion.scale2()})
        EXPECT_EQ(scale, restingScale);
    scheduler.advance(1);
    EXPECT_EQ(scales.count(), 1) << "resting bars stay still";

    motion.restart();
    EXPECT_EQ(scheduler.pendingWorkCount(), 0) << "a new size leaves resting bars resting";
    motion.setRunning(true);
    motion.restart();
    EXPECT_EQ(motion.starts(), 3) << "a new size starts the pulse over";
}

// The steps the bars take in one second of a window where other things announce frames every `frameSeconds`
// (none: 0), and how many of the window's frames that makes: every step and every announced frame asks for one,
// but requests closer than the window's own coalescing (5 ms) make one frame.
struct Stepping {
    int steps = 0;
    int frames = 0;
};
Stepping stepOneSecond(double frameSeconds, int indicators = 1)
{
    ManualScheduler scheduler;
    QQuickWindow window;
    std::vector<std::unique_ptr<EqualizerMotion>> motions;
    std::vector<double> requests;
    Stepping result;
    for (int i = 0; i < indicators; ++i) {
        motions.push_back(std::make_unique<EqualizerMotion>(scheduler));
        motions.back()->setWindow(&window);
        QObject::connect(motions.back().get(), &EqualizerMotion::scalesChanged, [&, i] {
            if (i == 0)
                ++result.steps;
            requests.push_back(scheduler.now().secondsSince(Date::fromReferenceSeconds(800'000'000.0)));
        });
    }
    for (int i = 0; i < indicators; ++i) {
        scheduler.advance(0.013 * i); // started at different moments
        motions[size_t(i)]->setRunning(true);
    }
    const double start = scheduler.now().secondsSince(Date::fromReferenceSeconds(800'000'000.0));
    // A tenth of a second for the indicators to fall into step, then the second counted.
    for (int ms = 1; ms <= 1100; ++ms) {
        if (ms == 101) {
            result.steps = 0;
            requests.clear();
        }
        scheduler.advance(0.001);
        const double now = scheduler.now().secondsSince(Date::fromReferenceSeconds(800'000'000.0));
        if (frameSeconds > 0 && std::fmod(now - start + 1e-9, frameSeconds) < 0.001) {
            FrameSharing::of(window).announceFrame();
            requests.push_back(now);
        }
    }
    std::sort(requests.begin(), requests.end());
    double frameAt = -1;
    for (double at : requests)
        if (frameAt < 0 || at > frameAt + 0.005) {
            ++result.frames;
            frameAt = at;
        }
    return result;
}

TEST(EqualizerBars, BarsStepInTheFramesOfWhatElseMovesInTheirWindow)
{
    const struct {
        const char* what;
        double frameSeconds;
        int indicators;
        int minSteps, maxSteps;
        int maxFrames;
    } cases[] = {
        {"alone: about 28 steps a second", 0, 1, 27, 28, 28},
        {"two indicators step together", 0, 2, 27, 28, 28},
        {"a 30 fps preview: the bars step with its frames", 1.0 / 30, 1, 29, 30, 30},
        {"with two indicators", 1.0 / 30, 2, 29, 30, 30},
        {"a 60 fps preview", 1.0 / 60, 1, 59, 60, 60},
    };
    for (const auto& c : cases) {
        const Stepping stepping = stepOneSecond(c.frameSeconds, c.indicators);
        EXPECT_GE(stepping.steps, c.minSteps) << c.what;
        EXPECT_LE(stepping.steps, c.maxSteps) << c.what;
        EXPECT_LE(stepping.frames, c.maxFrames) << c.what;
    }
}

TEST(EqualizerBars, AStepShowsThePoseOfItsMoment)
{
    ManualScheduler scheduler;
    EqualizerMotion motion(scheduler);
    motion.setRunning(true);
    scheduler.advance(EqualizerMotion::stepSeconds);
    EXPECT_NEAR(motion.scale0(), barScale(0, EqualizerMotion::stepSeconds), 1e-6);
    EXPECT_NEAR(motion.scale2(), barScale(2, EqualizerMotion::stepSeconds), 1e-6);
}
