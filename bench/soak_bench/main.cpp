// 1,000 cycles of load, turn off and playlist step in one process: the program's own controller with the real
// FFmpeg engine, the real desktop windows and renderer on a private Xvfb, and the program's real services (the
// same composition as the running program, ProgramServices), on short generated clips. Each cycle plays a clip,
// turns the wallpaper off, plays a playlist of three and steps to its next item, waiting every time until the new
// video's first picture is revealed. Resident memory (VmRSS of /proc/self/status) is sampled after every cycle;
// target: less than 10 MB of growth from cycle 100 to the end, and no crash. Then the processor time of a
// wallpaper whose picture never changes (StillPicture.h) and the figures of a long playlist (LongPlaylist.h).
// `soak_bench still-picture` or `soak_bench long-playlist` measures only that one.
// Last line: the largest of the ratios (growth in MB / 10, each figure / its target).

#include "../wallpaper_bench/ProcessFigures.h"
#include "LongPlaylist.h"
#include "StillPicture.h"
#include "app/ProgramServices.h"
#include "engine/WallpaperController.h"
#include "engine/WallpaperRenderer.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/VideoClips.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <unistd.h>

using namespace dp;

namespace {

constexpr int cycles = 1000;
constexpr int baselineCycle = 100;
constexpr int loadTimeoutMs = 20000;

QString clip(test::ClipSpec::Picture picture, QColor colour)
{
    test::ClipSpec spec;
    spec.picture = picture;
    spec.colour = colour;
    spec.size = QSize(320, 180);
    spec.seconds = 1;
    return test::clipPath(spec);
}

double residentMB()
{
    return double(bench::processFigures(getpid()).residentKiB) / 1024;
}

// The slot of the primary renderer that shows a video, or null.
const WallpaperRenderer::Slot* shownSlot(const WallpaperController& controller)
{
    const auto renderer = controller.primaryRenderer();
    return renderer && renderer->slot ? renderer->slot.get() : nullptr;
}

// Runs `step`, then waits until `url` is the current video and a new slot of the primary renderer has revealed its
// first picture.
bool playAndWait(WallpaperController& controller, const QString& url, const std::function<void()>& step)
{
    const WallpaperRenderer::Slot* before = shownSlot(controller);
    step();
    return test::waitUntil(
        [&] {
            const WallpaperRenderer::Slot* slot = shownSlot(controller);
            return controller.isActive() && !controller.isLoading() && controller.currentVideoURL() == url && slot
                   && slot != before && slot->revealed;
        },
        loadTimeoutMs);
}

// One cycle; gives what failed, or nothing.
QString runCycle(WallpaperController& controller, const QString& single, const QStringList& playlist)
{
    if (!playAndWait(controller, single, [&] { controller.playSingle(single); }))
        return QStringLiteral("playing one clip");
    controller.turnOff(true, 0);
    if (controller.isActive() || !controller.renderers().empty())
        return QStringLiteral("turning off");
    if (!playAndWait(controller, playlist.at(0), [&] { controller.playPlaylist(playlist); }))
        return QStringLiteral("playing the playlist");
    if (!playAndWait(controller, playlist.at(1), [&] { controller.nextItem(); }))
        return QStringLiteral("stepping the playlist");
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "long-playlist") {
        QCoreApplication application(argc, argv);
        test::keepFixturesBesideProgram();
        const double ratio = bench::longPlaylistFigures();
        std::printf("ratio: %.2f\n", ratio);
        return ratio < 99 ? 0 : 1;
    }
    // Everything the program touches stays private: its folders, its buses, its screen, no sound server.
    QTemporaryDir home;
    test::PrivateBus bus;
    test::PrivateDisplay display(QSize(640, 360));
    if (!home.isValid() || !bus.isRunning() || !display.isRunning()) {
        std::puts("soak_bench: needs Xvfb and dbus-daemon");
        return 1;
    }
    qputenv("DISPLAY", display.name().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_ID");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path())); // private to this user, as it must be
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + home.filePath(QStringLiteral("no-sound"))));
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toLocal8Bit());
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", bus.address().toLocal8Bit());

    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    test::keepFixturesBesideProgram();
    std::printf("making the clips (once)...\n");
    std::fflush(stdout);
    const QString single = clip(test::ClipSpec::Picture::moving, Qt::black);
    const QStringList playlist{clip(test::ClipSpec::Picture::solid, QColor(200, 40, 40)),
                               clip(test::ClipSpec::Picture::counter, Qt::black),
                               clip(test::ClipSpec::Picture::quadrants, Qt::black)};

    auto services = std::make_unique<ProgramServices>(&application, QApplication::applicationDirPath(),
                                                      QApplication::arguments());
    WallpaperController& controller = services->controller();
    controller.setShufflePlaylist(false);
    if (argc > 1 && qstrcmp(argv[1], "still-picture") == 0) {
        const double ratio = bench::measureStillPicture(controller);
        std::printf("ratio: %.2f\n", ratio);
        return ratio < 99 ? 0 : 1;
    }

    QElapsedTimer clock;
    clock.start();
    double firstMB = 0;
    double baselineMB = 0;
    double peakMB = 0;
    int done = 0;
    QString failure;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        failure = runCycle(controller, single, playlist);
        if (!failure.isEmpty()) {
            failure += QStringLiteral(" in cycle %1 (last error: %2)").arg(cycle).arg(controller.lastError());
            break;
        }
        done = cycle;
        const double mb = residentMB();
        peakMB = std::max(peakMB, mb);
        if (cycle == 1)
            firstMB = mb;
        if (cycle == baselineCycle)
            baselineMB = mb;
        if (cycle % 100 == 0) {
            std::printf("cycle %4d: %.1f MB resident, %.1f ms per cycle\n", cycle, mb,
                        double(clock.elapsed()) / cycle);
            std::fflush(stdout);
        }
    }
    controller.turnOff(false, 0);
    test::waitUntil([] { return false; }, 500);
    const double endMB = residentMB();
    malloc_trim(0);
    const double trimmedMB = residentMB();
    const double stillPictureRatio = bench::measureStillPicture(controller);
    services.reset();

    const double growth = endMB - baselineMB;
    std::printf("cycles completed: %d of %d in %.1f s (3 loads, 1 turn-off each; window factory: real X11 windows)\n",
                done, cycles, double(clock.elapsed()) / 1000);
    std::printf("resident memory: %.1f MB after cycle 1, %.1f MB after cycle %d, %.1f MB at the end, %.1f MB peak\n",
                firstMB, baselineMB, baselineCycle, endMB, peakMB);
    std::printf("at the end with the free heap handed back (malloc_trim): %.1f MB\n", trimmedMB);
    std::printf("growth after cycle %d: %.2f MB   (target < 10 MB)\n", baselineCycle, growth);
    if (!failure.isEmpty())
        std::printf("FAILED: %s\n", qPrintable(failure));
    const double cyclesRatio = done >= baselineCycle ? growth / 10 : 99.0;
    std::printf("ratio: %.2f\n", std::max({cyclesRatio, stillPictureRatio, bench::longPlaylistFigures()}));
    return failure.isEmpty() ? 0 : 1;
}
