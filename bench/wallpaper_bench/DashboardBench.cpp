/*
 * Drives and measures a separately running program's dashboard on the bench's private screen. It
 * finds the top window by the content view's size and confirms it is drawn by probing the sidebar
 * fill. It opens the dashboard with an Open call over the bench's own bus connection and closes it
 * through its window. It samples the program's and the X server's processor time and frame counts
 * over a span. Every wait goes through waitFor, which keeps the event loop running.
 */
#include "DashboardBench.h"

#include "FrameCounter.h"
#include "platform/desktop/SingleInstance.h"
#include "tests/e2e/ScreenWatch.h"
#include "tests/ui/support/DashboardGeometry.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <optional>

namespace dp::bench {

DashboardBench::DashboardBench(QSize screen)
    : ScreenBench(screen), sessionBus(QDBusConnection::connectToBus(bus.address(), QStringLiteral("dashboard_bench")))
{
}

DashboardBench::Shown DashboardBench::dashboard(qint64 pid) const
{
    const test::ProgramWindow top = windows.findAtLeast(pid, dashboardContent);
    if (!top.id)
        return {};
    const QRect area = windows.child(top.id, dashboardContent);
    // The pixel 100 right and 20 down from the content's corner must match the sidebar fill within
    // 3 before the dashboard counts as drawn, so a mapped but unpainted window does not count.
    if (area.isEmpty() ||
        !test::isCloseTo(probe.pixelColor(area.topLeft() + QPoint(100, 20)), test::dashboard::sidebarFill(), 3))
        return {};
    return {top.id, 0, area};
}

quint32 DashboardBench::viewWindow(qint64 pid) const
{
    const test::ProgramWindow top = windows.findAtLeast(pid, dashboardContent);
    return top.id ? windows.childId(top.id, dashboardContent) : 0;
}

DashboardBench::Shown DashboardBench::waitForDashboard(qint64 pid)
{
    Shown shown;
    if (!waitFor([&] { return (shown = dashboard(pid)).window != 0; }))
        return {};
    shown.view = windows.childId(shown.window, dashboardContent);
    return shown;
}

DashboardBench::Opening DashboardBench::open(qint64 pid)
{
    Opening opening;
    const ProcessFigures before = processFigures(pid);
    QDBusMessage call = QDBusMessage::createMethodCall(SingleInstance::serviceName, SingleInstance::objectPath,
                                                      SingleInstance::serviceName, QStringLiteral("Open"));
    call << QStringList();
    QElapsedTimer clock;
    clock.start();
    // NoBlock sends without waiting for a reply, so the clock runs from sending until the sidebar
    // is on the screen, and the processor figure covers the program's work meanwhile.
    sessionBus.call(call, QDBus::NoBlock);
    if (!waitFor([&] { return (opening.shown = dashboard(pid)).window != 0; }))
        return {};
    opening.ms = double(clock.nsecsElapsed()) / 1e6;
    opening.processorMs = (processFigures(pid).processorSeconds - before.processorSeconds) * 1000;
    opening.shown.view = windows.childId(opening.shown.window, dashboardContent);
    return opening;
}

bool DashboardBench::closeDashboard(qint64 pid)
{
    const test::ProgramWindow top = windows.findAtLeast(pid, dashboardContent);
    if (!top.id)
        return false;
    windows.close(top.id);
    return waitFor([&] { return windows.findAtLeast(pid, dashboardContent).id == 0; });
}

bool DashboardBench::waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        test::letEventsRun(1);
    }
    return true;
}

DashboardBench::Span DashboardBench::measure(qint64 pid, quint32 view, int seconds, QRect area)
{
    FrameCounter frames(display.name(), view);
    std::optional<FrameCounter> inArea;
    if (!area.isEmpty()) {
        inArea.emplace(display.name(), view);
        inArea->setArea(area);
    }
    const ProcessFigures before = processFigures(pid);
    const ProcessFigures serverBefore = processFigures(server);
    QElapsedTimer clock;
    clock.start();
    frames.reset();
    if (inArea)
        inArea->reset();
    // Events run in 100 ms slices, and after each one both counters collect the pictures that
    // arrived.
    while (clock.elapsed() < seconds * 1000) {
        test::letEventsRun(100);
        frames.collect();
        if (inArea)
            inArea->collect();
    }
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    const ProcessFigures after = processFigures(pid);
    const ProcessFigures serverAfter = processFigures(server);
    Span span;
    span.processor = (after.processorSeconds - before.processorSeconds) / elapsed;
    span.server = (serverAfter.processorSeconds - serverBefore.processorSeconds) / elapsed;
    // With view 0 no frames are reported. For example, 300 pictures in 10 s give 30 frames per
    // second.
    if (view) {
        span.frames = frames.pictures() / elapsed;
        span.framesInArea = inArea ? inArea->pictures() / elapsed : 0;
    }
    return span;
}

} // namespace dp::bench
