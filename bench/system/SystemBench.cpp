// Prints the event-loop wake-ups per second while the system sources watch an idle bus and X server (against a
// bare event loop), the cost of one idle-time read, the time to make a 4K lock-screen still, and the cost of the
// screen list: made by asking RandR (what every call cost when it was not kept) and kept between screen changes.
// The last line is the wake-ups while watching against those of the bare loop: 1 means the sources add none.
#include "engine/OriginalWallpaperStore.h"
#include "engine/SystemMonitor.h"
#include "platform/desktop/FakeDesktopPictures.h"
#include "platform/foundation/FakeBookmarks.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/QtScheduler.h"
#include "platform/foundation/SeededRandom.h"
#include "platform/media/FakeMedia.h"
#include "platform/system/DBusSystemEvents.h"
#include "platform/x11/FakeScreens.h"
#include "platform/x11/XScreenSaverEvents.h"
#include "platform/x11/X11Screens.h"
#include "platform/x11/XScreenSaverIdleTime.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateDisplay.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

using namespace dp;

namespace {

constexpr int watchMilliseconds = 3000;

// Wake-ups of the main event loop per second while it runs for a while with nothing to do.
double wakeupsPerSecond()
{
    int wakeups = 0;
    const auto connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                             &QAbstractEventDispatcher::awake, [&] { ++wakeups; });
    QEventLoop loop;
    QTimer::singleShot(watchMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    return wakeups / (watchMilliseconds / 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    // The display first: the application runs on it (for the screen list).
    test::PrivateDisplay display;
    if (!display.isRunning()) {
        std::puts("system_bench: needs Xvfb");
        return 1;
    }
    display.pointQtAtIt();
    QGuiApplication app(argc, argv);
    test::PrivateBus bus;
    if (!bus.isRunning()) {
        std::puts("system_bench: needs dbus-daemon");
        return 1;
    }
    QtScheduler scheduler(&app);

    const double bare = wakeupsPerSecond();

    DBusSystemEvents dbusEvents(bus.connect(), bus.connect(), QStringLiteral("c1"), 1);
    XScreenSaverEvents blanking(display.name());
    SystemMonitor monitor(scheduler, dbusEvents, {&dbusEvents, &blanking});
    monitor.onChange = [] {};
    monitor.start();
    QEventLoop settle;
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();
    const double watching = wakeupsPerSecond();

    const XScreenSaverIdleTime idle(display.name());
    constexpr int reads = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < reads; ++i)
        idle.secondsSinceLastInput();
    const double microsecondsPerRead = clock.nsecsElapsed() / 1000.0 / reads;

    // A still of a 3840×2160 frame: grab (instant here), JPEG encode and atomic write.
    QTemporaryDir root;
    MemoryUserDefaults defaults;
    FakeBookmarks bookmarks;
    MimeContentTypes contentTypes;
    Locations locations(root.path() + QStringLiteral("/data"), root.path(), root.path(), root.path());
    Syslog log;
    SeededRandom random;
    ManualExecutor background;
    Foundation foundation{scheduler, defaults, bookmarks, contentTypes, locations, log, random, background};
    media::FakeMediaEngine media;
    const QString video = QStringLiteral("/videos/bench.mp4");
    media.assetSetup[video] = [](media::FakeAsset& asset) {
        QImage frame(3840, 2160, QImage::Format_RGB32);
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
        }
        asset.image = frame;
    };
    FakeScreens screens;
    FakeDesktopPictures pictures;
    OriginalWallpaperStore store(foundation, screens, pictures, media);
    bool made = false;
    store.makeStill(QUrl::fromLocalFile(video), [&](std::optional<QUrl> still) { made = still.has_value(); });
    clock.restart();
    background.runAll();
    const double stillMilliseconds = clock.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();

    // The screen list: made anew by each of many screen lists (each asks RandR once, as every call did before
    // the list was kept), then asked for again and again of one list, as every renderer's configure and the
    // progress timer's tick do.
    constexpr int listsMade = 200;
    clock.restart();
    for (int i = 0; i < listsMade; ++i) {
        const X11Screens fresh;
        fresh.screens();
    }
    const double microsecondsPerMadeList = clock.nsecsElapsed() / 1000.0 / listsMade;
    constexpr int keptCalls = 100000;
    const X11Screens kept;
    std::size_t screensSeen = 0;
    clock.restart();
    for (int i = 0; i < keptCalls; ++i)
        screensSeen += kept.screens().size();
    const double microsecondsPerKeptCall = clock.nsecsElapsed() / 1000.0 / keptCalls;

    std::printf("bare event loop:          %.2f wake-ups/s\n", bare);
    std::printf("watching bus and X:       %.2f wake-ups/s\n", watching);
    std::printf("idle-time read:           %.1f us (every 3 s: %.5f%% of a core)\n", microsecondsPerRead,
                microsecondsPerRead / 3e6 * 100);
    std::printf("4K still (JPEG + write):  %.1f ms%s\n", stillMilliseconds, made ? "" : " (failed)");
    std::printf("screen list, asked of RandR: %.1f us a call (%zu screen)\n", microsecondsPerMadeList,
                screensSeen / keptCalls);
    std::printf("screen list, kept:        %.3f us a call (%d lists made for %d calls)\n", microsecondsPerKeptCall,
                kept.listsMade(), keptCalls);
    std::printf("ratio: %.3f\n", bare > 0 ? watching / bare : watching);
    return 0;
}
