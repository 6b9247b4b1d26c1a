// Shows the onboarding view in its 520 × 560 window on a private Xvfb with the software scene graph (or OpenGL with
// --opengl), waits until the first page's symbol is in, then counts the frames drawn and the processor time used
// while the page sits still for 20 s, and over the 2 s after a press of Continue (the page step and its animations).
#include "tests/support/PrivateDisplay.h"
#include "ui/QmlModules.h"
#include "ui/onboarding/OnboardingPager.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>

namespace {

struct Usage {
    double processorSeconds = 0;
    long wakeups = 0; // context switches
};

Usage usage()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    return {self.ru_utime.tv_sec + self.ru_stime.tv_sec + (self.ru_utime.tv_usec + self.ru_stime.tv_usec) / 1e6,
            self.ru_nvcsw + self.ru_nivcsw};
}

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A page at rest should cost nothing: its budget is what the event loop and the measuring may add.
constexpr double idleBudget = 0.005; // processor seconds per second

} // namespace

int main(int argc, char** argv)
{
    const bool opengl = argc > 1 && std::strcmp(argv[1], "--opengl") == 0;
    dp::test::PrivateDisplay display(QSize(800, 600));
    if (!display.isRunning()) {
        std::puts("onboarding_bench: needs Xvfb");
        return 1;
    }
    display.pointQtAtIt();
    QQuickWindow::setGraphicsApi(opengl ? QSGRendererInterface::OpenGL : QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    QQmlEngine engine;
    dp::ui::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData("import Driftpane.Onboarding\nOnboardingRoot { anchors.fill: parent }", QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(component.create()));
    if (!root) {
        std::printf("onboarding_bench: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    QQuickWindow window;
    root->setParentItem(window.contentItem());
    window.setGeometry(0, 0, 520, 560);
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { ++frames; });
    window.show();
    runFor(1500); // the symbol comes in 0.2 s after the page appears and springs for about half a second

    std::printf("onboarding_bench: %s scene graph, 520 x 560\n", opengl ? "OpenGL" : "software");
    const int seconds = 20;
    int before = frames;
    Usage start = usage();
    runFor(seconds * 1000);
    Usage end = usage();
    const double idle = (end.processorSeconds - start.processorSeconds) / seconds;
    std::printf("at rest on the first page, %d s: %d frames, %.4f CPU-s/s, %.1f wakeups/s\n", seconds,
                frames - before, idle, double(end.wakeups - start.wakeups) / seconds);

    auto* pager = root->findChild<dp::OnboardingPager*>();
    before = frames;
    start = usage();
    pager->advance();
    runFor(2000);
    end = usage();
    std::printf("one step to the next page, 2 s: %d frames, %.3f CPU-s\n", frames - before,
                end.processorSeconds - start.processorSeconds);
    std::printf("ratio: %.3f\n", idle / idleBudget);
    return 0;
}
