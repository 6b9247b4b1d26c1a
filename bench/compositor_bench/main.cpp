// Composes full-HD wallpaper frames with every overlay on (vignette 0.5, tint 0.25, dim 0.2, clock) on one core,
// opaque and at opacity 0.8, then lets a paused wallpaper sit in a live event loop and counts what it costs.
#include "engine/WallpaperRenderer.h"
#include "platform/compositor/AnimationClock.h"
#include "platform/foundation/DateFormats.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FakeMedia.h"
#include "platform/x11/FakeDesktopWindow.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sched.h>
#include <sys/resource.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Returns the whole process's user plus system processor time in seconds; the bench uses only the
// difference between two readings.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A new picture with detail in it, like a video's, painted into the player's frame (players reuse their
// buffers); then the layer is told, as a player's new frame tells it.
void showFrame(dp::media::FakeQueuePlayer& player, dp::Layer& layer, int index)
{
    // currentFrame gives a pointer to a const frame; the cast lets the bench paint into that same
    // buffer in place.
    auto frame = std::const_pointer_cast<dp::media::VideoFrame>(player.currentFrame());
    QPainter painter(&frame->image);
    QLinearGradient gradient(0, 0, frame->image.width(), frame->image.height());
    // The hues move with the index, so each frame differs from the one before it; modulo 360 keeps
    // the hue in range, so index 300 ends at hue 60.
    gradient.setColorAt(0, QColor::fromHsv(index % 360, 200, 220));
    gradient.setColorAt(1, QColor::fromHsv((index + 120) % 360, 180, 120));
    painter.fillRect(frame->image.rect(), gradient);
    painter.end();
    // The layer is told only after painter.end(), so it sees the finished picture.
    layer.markChanged();
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is used unless the caller chose one, so the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Pins the process to the core it is on now, so every timing below is on one core, as the
    // printed lines say.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);
    QGuiApplication app(argc, argv);

    dp::FakeDesktopWindowFactory windows;
    dp::media::FakeMediaEngine media;
    dp::QtAnimationClock animationClock;
    dp::QtScheduler scheduler(&app);
    dp::DateFormats formats;
    const dp::ScreenInfo screen{1, QRect(0, 0, 1920, 1080), 1.0, QStringLiteral("bench"), std::nullopt};
    auto renderer =
        dp::WallpaperRenderer::create(screen, dp::RendererEnvironment{windows, media, animationClock, scheduler, &formats});
    // The renderer's window is the first one the fake factory made.
    auto& window = *windows.windows.front();

    renderer->applyLook(dp::OverlayLook{0.2, QColor(10, 10, 20), 0.25, 0.5, 1.0}, false);
    renderer->showsClock = true;
    renderer->clockContainer->setHidden(false);
    renderer->updateClock();
    renderer->play(std::make_shared<dp::media::PlayerItem>(media.makeAsset("/bench.mp4")), true,
                   dp::media::MediaTime::zero(), true, 0);
    // The cast gives access to the fake player's own calls, such as becomeReady.
    auto player = std::static_pointer_cast<dp::media::FakeQueuePlayer>(renderer->slot->player);
    player->becomeReady(Qt::black);
    // Lets the reveal run before the first flush, so the timed frames start from a shown
    // wallpaper.
    QCoreApplication::processEvents(); // the reveal
    window.flush(true);

    // --- composing, with the whole wallpaper opaque and then see-through
    auto compose = [&](const char* label) {
        constexpr int frames = 300;
        std::vector<double> times;
        times.reserve(frames);
        for (int i = 0; i < frames; ++i) {
            showFrame(*player, *renderer->slot->layer, i + 1);
            // Only the flush is timed; painting the picture comes before the clock starts.
            const auto start = Clock::now();
            window.flush();
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        double total = 0;
        for (double t : times)
            total += t;
        // Indexes into the sorted 300 timings: the median is element 150 and p95 is element 285.
        const double median = times[frames / 2];
        std::printf("composed frame 1920x1080 (video, vignette 0.5, tint 0.25, dim 0.2, clock, %s), one core:\n", label);
        std::printf("  mean %.3f ms, median %.3f ms, p95 %.3f ms over %d frames\n", total / frames, median,
                    times[frames * 95 / 100], frames);
        return median;
    };
    // Only the opaque run's median goes into the final ratio; the see-through run is printed but
    // its median is discarded.
    const double median = compose("opacity 1");
    renderer->applyLook(dp::OverlayLook{0.2, QColor(10, 10, 20), 0.25, 0.5, 0.8}, false);
    compose("opacity 0.8");
    std::printf("  vignette pictures made: %d, clock text pictures made: %d\n",
                renderer->host->compositor().vignetteRenders(), renderer->host->compositor().textRenders());

    // --- paused: nothing should wake up
    renderer->wantsPlayback = false;
    // Stopping playback and flushing once draws the paused state before counting begins, so that
    // frame is not counted as a paused draw.
    renderer->updatePlayback();
    window.flush();
    int wakeups = 0;
    // Every time the event dispatcher wakes up counts as one wakeup.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakeups; });
    const int drawsBefore = window.drawCount;
    const int ticksBefore = animationClock.ticksSoFar();
    const double cpuBefore = cpuSeconds();
    constexpr int pausedSeconds = 3;
    QTimer::singleShot(pausedSeconds * 1000, &app, &QCoreApplication::quit);
    // Zeroed just before the loop runs, so only wakeups during the three paused seconds count.
    wakeups = 0;
    QCoreApplication::exec();
    // A last flush lets any draw requested during the pause show up in drawCount.
    window.flush();
    const int pausedDraws = window.drawCount - drawsBefore;
    // The one wakeup of the timer that ends the measurement is not the wallpaper's.
    const double wakeupsPerSecond = std::max(0, wakeups - 1) / double(pausedSeconds);
    std::printf("paused for %d s: %d frames composed, %d animation ticks, %.2f wakeups/s, %.1f ms CPU\n",
                pausedSeconds, pausedDraws, animationClock.ticksSoFar() - ticksBefore, wakeupsPerSecond,
                (cpuSeconds() - cpuBefore) * 1000);
    std::printf("targets: <= 3 ms per frame; paused <= 1 wakeup per second\n");
    // Compares the opaque median with the 3 ms target: 1.5 ms gives 0.500, and anything under 1
    // meets it.
    std::printf("ratio: %.3f\n", median / 3.0);
    return 0;
}
