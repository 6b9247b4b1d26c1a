// Processor time per second of one gallery preview of a preset video (3840 × 2160 in the program's build), shown
// in a preview view in a window of the software scene graph on a private 1280 × 800 X display: at the hero's
// size (the dashboard's width, 850 × 420 points) and at a card's (230 × 130), each decoding the preset's preview
// copies as the gallery does and decoding the original. The whole process is measured (decoding threads, scaling,
// the scene graph's drawing and the window's flush) over 10 s of real playing at 30 frames a second, less the
// window standing still. Target: the hero preview with its copies at most 0.12 CPU-s/s (the gallery's budget
// with the hero playing); a card's preview at most 0.05.

#include "platform/foundation/Executor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "tests/support/PrivateDisplay.h"
#include "ui/gallery/LoopingPreviewPlayer.h"
#include "ui/gallery/PlayerLayerView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

constexpr double kSeconds = 10;
constexpr double kHeroBudget = 0.12;

double processSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until `done` holds or the time is up; sleeps in between.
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

struct Figures {
    double cpuPerSecond = 0;
    int framesDrawn = 0;
    QString decoded;
};

class Bench {
public:
    Bench()
    {
        window.setColor(Qt::black);
        window.setGeometry(0, 0, 900, 500);
        view = new dp::PlayerLayerView(window.contentItem());
        view->setPosition(QPointF(25, 40));
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++framesDrawn; });
        window.show();
        runEventsUntil([&] { return window.isExposed() && framesDrawn > 0; }, 5);
    }

    // The window standing still, for the same time.
    double idle()
    {
        const double start = processSeconds();
        runEventsUntil([] { return false; }, kSeconds);
        return (processSeconds() - start) / kSeconds;
    }

    Figures preview(const QString& path, QSizeF size)
    {
        view->setSize(size);
        dp::LoopingPreviewPlayer preview(engine, path);
        view->setPlayer(&preview);
        runEventsUntil([&] { return preview.currentFrame() != nullptr; }, 10);
        runEventsUntil([] { return false; }, 1); // settled: the decoder's threads and buffers are made
        Figures figures;
        figures.decoded = QFileInfo(preview.decodedPath()).fileName();
        const int drawnBefore = framesDrawn;
        const double start = processSeconds();
        runEventsUntil([] { return false; }, kSeconds);
        figures.cpuPerSecond = (processSeconds() - start) / kSeconds;
        figures.framesDrawn = framesDrawn - drawnBefore;
        preview.stop();
        view->setPlayer(nullptr);
        return figures;
    }

private:
    QObject context;
    dp::QtScheduler scheduler{&context};
    dp::ThreadPoolExecutor background;
    dp::media::FfmpegMediaEngine engine{scheduler, background, nullptr,
                                        [] { return std::unique_ptr<dp::media::AudioOutput>(); }};
    QQuickWindow window;
    dp::PlayerLayerView* view = nullptr;
    int framesDrawn = 0;
};

} // namespace

int main(int argc, char** argv)
{
    dp::test::PrivateDisplay display(QSize(1280, 800));
    if (!display.isRunning()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    display.pointQtAtIt();
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    const QDir presets(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/driftpane/LivePresets"));
    const QStringList names = {QStringLiteral("Car 4k wallpaper.mp4"), QStringLiteral("Wallpaper F1 4K TEST EDIT AMD.mp4")};
    for (const QString& name : names) {
        if (!QFileInfo::exists(presets.filePath(name))) {
            std::fprintf(stderr, "no preset video %s in %s\n", qPrintable(name), qPrintable(presets.path()));
            return 1;
        }
    }
    // The originals alone, beside no preview copies.
    QTemporaryDir originalsOnly;
    for (const QString& name : names)
        QFile::link(presets.filePath(name), QDir(originalsOnly.path()).filePath(name));

    Bench bench;
    const double idle = bench.idle();
    std::printf("window standing still: %.4f cpu-s/s\n", idle);
    const struct {
        const char* what;
        QString path;
        QSizeF size;
    } cases[] = {
        {"Racing at Dusk, hero 850x420, preview copies", presets.filePath(names[0]), QSizeF(850, 420)},
        {"Racing at Dusk, hero 850x420, original", QDir(originalsOnly.path()).filePath(names[0]), QSizeF(850, 420)},
        {"Racing at Dusk, card 230x130, preview copies", presets.filePath(names[0]), QSizeF(230, 130)},
        {"Racing at Dusk, card 230x130, original", QDir(originalsOnly.path()).filePath(names[0]), QSizeF(230, 130)},
        {"Formula 1 Speed, hero 850x420, preview copies", presets.filePath(names[1]), QSizeF(850, 420)},
    };
    // An argument runs only the cases whose description holds it (for a profiler).
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    double hero = 0;
    for (const auto& c : cases) {
        if (!QString::fromLatin1(c.what).contains(only))
            continue;
        const Figures figures = bench.preview(c.path, c.size);
        const double added = figures.cpuPerSecond - idle;
        std::printf("%s: %.3f cpu-s/s added (%d frames drawn in %.0f s; decoding %s)\n", c.what, added,
                    figures.framesDrawn, kSeconds, qPrintable(figures.decoded));
        std::fflush(stdout);
        if (hero == 0)
            hero = added;
    }
    std::printf("target: hero preview with its copies <= %.2f cpu-s/s, a card's <= 0.05\n", kHeroBudget);
    std::printf("ratio: %.2f\n", hero / kHeroBudget);
    return 0;
}
