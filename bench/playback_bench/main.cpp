// Processor time per second of video for playing a generated 10 s 1920×1080 30 fps H.264 clip in real time to a
// frame sink at 1920×1080 (neutral look), and a 3840×2160 clip scaled to the same target; the baseline is
// `ffmpeg -threads 1 -i clip -f null -` on the same clips in the same run. Target: at most 1.6 times the baseline
// for the 1080p clip. Also: the processor time of a paused player.

#include "platform/foundation/Executor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "platform/media/PlayerItem.h"
#include "tests/support/VideoClips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <functional>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr double kSeconds = 10;

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The processor time ffmpeg takes to decode the clip on one thread, discarding the pictures.
double ffmpegSeconds(const QString& clip)
{
    const QByteArray path = QFile::encodeName(clip);
    const char* arguments[] = {"ffmpeg", "-v", "error", "-nostdin", "-threads", "1", "-i", path.constData(), "-f",
                               "null", "-", nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "ffmpeg", nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        return -1;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

QString clip(QSize size)
{
    dp::test::ClipSpec spec;
    spec.picture = dp::test::ClipSpec::Picture::moving;
    spec.size = size;
    spec.seconds = kSeconds;
    spec.quality = QStringLiteral("veryfast");
    return dp::test::clipPath(spec);
}

struct Run {
    double processorSeconds = 0;
    int frames = 0;
};

// Runs the event loop until `done` holds (checked after every event) or the time is up; sleeps in between.
void runEventsUntil(const std::function<bool()>& done, double seconds)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(int(seconds * 1000));
    while (limit.isActive() && !done())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

// Plays the clip from start to end at rate 1 into a sink that looks at every frame it is given.
Run play(dp::media::MediaEngine& engine, const QString& path)
{
    auto player = engine.makePlayer();
    player->setVideoOutput(QSize(1920, 1080), dp::media::VideoGravity::resizeAspectFill);
    player->setMuted(true);
    player->setActionAtItemEnd(dp::media::ActionAtItemEnd::pause);
    Run run;
    quint64 checksum = 0;
    bool ended = false;
    player->setFrameHandler([&] {
        ++run.frames;
        const QImage& image = player->currentFrame()->image;
        checksum += image.constBits()[image.sizeInBytes() / 2];
    });
    player->setDidPlayToEndHandler([&](const auto&) { ended = true; });
    player->insert(std::make_shared<dp::media::PlayerItem>(engine.makeAsset(path)));
    runEventsUntil([&] { return player->isReadyForDisplay(); }, 10);
    const double start = processSeconds();
    player->setRate(1);
    runEventsUntil([&] { return ended; }, kSeconds + 5);
    run.processorSeconds = processSeconds() - start;
    std::fprintf(stderr, "(checksum %llu)\n", static_cast<unsigned long long>(checksum));
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    dp::test::keepFixturesBesideProgram();
    std::printf("making the clips (once)...\n");
    std::fflush(stdout);
    const QString fullHd = clip(QSize(1920, 1080));
    const QString fourK = clip(QSize(3840, 2160));

    QObject context;
    dp::QtScheduler scheduler(&context);
    dp::ThreadPoolExecutor background;
    dp::media::FfmpegMediaEngine engine(scheduler, background, nullptr, [] {
        return std::unique_ptr<dp::media::AudioOutput>();
    });

    const double baseline = ffmpegSeconds(fullHd) / kSeconds;
    const double baseline4k = ffmpegSeconds(fourK) / kSeconds;
    const Run hd = play(engine, fullHd);
    const Run uhd = play(engine, fourK);

    // A paused player: the first frame, then nothing.
    auto paused = engine.makePlayer();
    paused->setVideoOutput(QSize(1920, 1080), dp::media::VideoGravity::resizeAspectFill);
    paused->insert(std::make_shared<dp::media::PlayerItem>(engine.makeAsset(fullHd)));
    runEventsUntil([&] { return paused->isReadyForDisplay(); }, 10);
    const double pausedStart = processSeconds();
    runEventsUntil([] { return false; }, 2);
    const double pausedSeconds = processSeconds() - pausedStart;

    std::printf("baseline ffmpeg -threads 1 -f null, 1920x1080 clip: %.3f cpu-s per video-s\n", baseline);
    std::printf("player 1920x1080 -> 1920x1080 BGRA, neutral: %.3f cpu-s per video-s (%d of %d frames shown)\n",
                hd.processorSeconds / kSeconds, hd.frames, int(kSeconds * 30));
    std::printf("baseline ffmpeg -threads 1 -f null, 3840x2160 clip: %.3f cpu-s per video-s\n", baseline4k);
    std::printf("player 3840x2160 -> 1920x1080 BGRA, neutral: %.3f cpu-s per video-s (%d of %d frames shown)\n",
                uhd.processorSeconds / kSeconds, uhd.frames, int(kSeconds * 30));
    std::printf("4K ratio: %.2f\n", uhd.processorSeconds / kSeconds / baseline4k);
    std::printf("paused player: %.4f cpu-s over 2 s\n", pausedSeconds);
    std::printf("target: ratio <= 1.6 for 1920x1080\n");
    std::printf("ratio: %.2f\n", hd.processorSeconds / kSeconds / baseline);
    return 0;
}
