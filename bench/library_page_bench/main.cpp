// The Library page over a library of 5,000 entries (a few hundred distinct generated clips, each under many
// names), in a 1080 × 700 window with the software scene graph on the offscreen platform:
//   - the time from showing the page until the stills of its first screen of cards are there (target 400 ms);
//   - while the grid is scrolled from top to bottom a screen at a time, the most stills being made or waiting at
//     once, against the cards a screen holds (target: no more than those);
//   - the memory the process holds at the end (target 300 MB).
// It prints each figure and `ratio:`, the worst of the three against its target (at most 1 is good).

#include "bench/wallpaper_bench/ProcessFigures.h"
#include "library/PresetLibrary.h"
#include "library/VideoLibraryManager.h"
#include "library/VideoThumbnails.h"
#include "platform/foundation/Executor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/media/FfmpegMediaEngine.h"
#include "tests/support/FakeFoundation.h"
#include "tests/support/VideoClips.h"
#include "ui/QmlModules.h"
#include "ui/controls/ShellActions.h"
#include "ui/dashboard/VideoStills.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int entries = 5000;
constexpr int distinctClips = 250;
constexpr double firstScreenTargetMs = 400;
constexpr double memoryTargetMiB = 300;

// Runs the event loop until `done` holds or `timeoutMs` pass; gives whether it held.
template <typename Condition>
bool runUntil(Condition done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    dp::ui::chooseSceneGraphBackend();
    dp::test::keepFixturesBesideProgram();

    dp::test::FakeFoundation fakes;
    // The videos: distinct clips of different colours, then links to them under new names up to 5,000.
    const QString folder = fakes.root.path() + QStringLiteral("/videos");
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < entries; ++i) {
        const QString path = folder + QStringLiteral("/clip-%1.mp4").arg(i, 5, 10, QLatin1Char('0'));
        if (i < distinctClips) {
            dp::test::ClipSpec spec;
            spec.colour = QColor::fromHsv((i * 37) % 360, 160, 200);
            spec.size = QSize(320, 180);
            spec.quality = QStringLiteral("veryfast");
            QFile::link(dp::test::clipPath(spec), path);
        } else {
            QFile::link(paths[i % distinctClips], path);
        }
        paths << path;
    }
    dp::PresetLibrary presets;
    dp::VideoLibraryManager library(fakes.foundation(), presets);
    library.add(paths);

    QObject context;
    dp::QtScheduler scheduler(&context);
    dp::ThreadPoolExecutor workers;
    dp::media::FfmpegMediaEngine media(scheduler, workers);
    dp::VideoThumbnails thumbnails(media, scheduler, workers);
    dp::ShellActions shell;

    QQmlEngine engine;
    dp::ui::prepareEngine(engine);
    auto* provider = new dp::VideoStillProvider(thumbnails);
    engine.addImageProvider(QString(dp::VideoStillProvider::name), provider);
    QQuickView view(&engine, nullptr);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(1080 - 230, 700);
    view.setInitialProperties({{QStringLiteral("controller"), QVariant::fromValue<QObject*>(nullptr)},
                               {QStringLiteral("library"), QVariant::fromValue<QObject*>(&library)},
                               {QStringLiteral("shell"), QVariant::fromValue<QObject*>(&shell)}});

    int frames = 0;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &context, [&] { ++frames; });
    int stillsAtOnce = 0;
    const auto sample = [&] {
        stillsAtOnce = std::max(stillsAtOnce, provider->requests().runningCount() + provider->requests().waitingCount());
        return provider->requests().runningCount() + provider->requests().waitingCount();
    };

    // The first screen: from showing the page until no still is being made or waits and that is drawn.
    QElapsedTimer timer;
    timer.start();
    view.setSource(dp::ui::typeUrl(QStringLiteral("Driftpane.Dashboard"), QStringLiteral("LibraryView")));
    view.show();
    runUntil([&] { return sample() > 0; }, 10000);
    runUntil([&] { return sample() == 0; }, 30000);
    const int framesThen = frames;
    runUntil([&] { return frames > framesThen; }, 2000);
    const double firstScreenMs = double(timer.nsecsElapsed()) / 1e6;
    const int cardsOnScreen = stillsAtOnce;

    // Scrolling: a wheel turn at a time down the whole grid, letting each screen's stills come.
    stillsAtOnce = 0;
    const QPointF middle(view.width() / 2.0, view.height() / 2.0);
    int turns = 0;
    int stillTurns = 0; // turns in a row that moved nothing
    for (; turns < 4000 && stillTurns < 3; ++turns) {
        QWheelEvent wheel(middle, view.mapToGlobal(middle), QPoint(), QPoint(0, -120 * 5), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        const int before = frames;
        QCoreApplication::sendEvent(&view, &wheel);
        runUntil([&] { return frames > before; }, 1000);
        runUntil([&] { return sample() == 0; }, 10000);
        // At the grid's end nothing moves any more.
        stillTurns = frames == before ? stillTurns + 1 : 0;
    }

    const dp::bench::ProcessFigures figures = dp::bench::processFigures(getpid());
    const double memoryMiB = double(figures.residentKiB) / 1024;
    std::printf("library of %d entries (%d distinct clips)\n", entries, distinctClips);
    std::printf("first screen of stills: %.0f ms (target %.0f ms), %d stills\n", firstScreenMs, firstScreenTargetMs,
                cardsOnScreen);
    std::printf("scrolled in %d turns; most stills made or waiting at once: %d (a screen holds %d)\n", turns,
                stillsAtOnce, cardsOnScreen);
    std::printf("memory: %.0f MiB (target %.0f MiB)\n", memoryMiB, memoryTargetMiB);
    const double ratio = std::max({firstScreenMs / firstScreenTargetMs, memoryMiB / memoryTargetMiB,
                                   cardsOnScreen > 0 ? double(stillsAtOnce) / cardsOnScreen : 1.0});
    std::printf("ratio: %.2f\n", ratio);
    return 0;
}
