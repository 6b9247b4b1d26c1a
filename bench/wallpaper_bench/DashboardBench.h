#pragma once

#include "ProcessFigures.h"
#include "ScreenBench.h"
#include "tests/e2e/ProgramWindows.h"

#include <QDBusConnection>
#include <QRect>
#include <QSize>
#include <functional>

namespace dp::bench {

// A screen bench whose program's dashboard is opened, found, closed and measured: what the benchmarks of the
// dashboard's pages share.
struct DashboardBench : ScreenBench {
    // The dashboard's content view (its Qt Quick window, below whatever menu bar the top window adds).
    static constexpr QSize dashboardContent{1080, 700};
    static constexpr int timeoutMs = 30000;

    explicit DashboardBench(QSize screen);

    // The dashboard on the screen: its top window, its content view and where that lies; none while it isn't drawn
    // (the sidebar's fill not yet on the screen).
    struct Shown {
        quint32 window = 0;
        quint32 view = 0;
        QRect area;
    };
    // The dashboard as it is now, without its view (one X round trip fewer for each look while waiting).
    Shown dashboard(qint64 pid) const;
    // The content view of the shown dashboard; 0 when there is none.
    quint32 viewWindow(qint64 pid) const;
    // Waits until the dashboard is drawn, then finds its view; none when it did not come within `timeoutMs`.
    Shown waitForDashboard(qint64 pid);

    // Asks the running program to open its dashboard, as a second launch without files does, and waits for its
    // first frame on the screen. `ms` is how long that took (-1 when it did not come), `processorMs` the program's
    // processor time meanwhile.
    struct Opening {
        Shown shown;
        double ms = -1;
        double processorMs = 0;
    };
    Opening open(qint64 pid);
    // Closes the dashboard as its close button does and waits until it has gone; false when none was shown or it
    // stayed.
    bool closeDashboard(qint64 pid);

    // Runs the event loop (so that the bench's own bus services keep answering) until `condition` holds, looking
    // every millisecond; false when `ms` passed first.
    bool waitFor(const std::function<bool()>& condition, int ms = timeoutMs);

    // What `seconds` of the program cost, per second.
    struct Span {
        double processor = 0;    // the program's processor time
        double server = 0;       // the X server's processor time
        double frames = 0;       // the pictures drawn into the watched view (none when no view was watched)
        double framesInArea = 0; // of those, the ones reaching into the area asked for
    };
    // Measures the program `pid` over `seconds`, counting the pictures drawn into `view` (0: none) and, when an
    // `area` of the view (in its coordinates) is given, those reaching into it.
    Span measure(qint64 pid, quint32 view, int seconds, QRect area = {});

    test::ProgramWindows windows{display.name()};
    qint64 server = xServerPid();
    QDBusConnection sessionBus;
};

} // namespace dp::bench
