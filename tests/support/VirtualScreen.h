#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

namespace dp::test {

// A private X server (Xvfb) on a display number it picks itself (-displayfd), so that parallel tests never clash.
// Stopped when the object goes away.
class VirtualScreen {
public:
    explicit VirtualScreen(QSize size = QSize(1280, 800));
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    bool isRunning() const { return pid_ > 0 && display_ >= 0; }
    // ":N"
    QString displayName() const { return QStringLiteral(":%1").arg(display_); }

private:
    int pid_ = -1;
    int display_ = -1;
};

// The program entry of a test program that needs a real X display: starts a virtual screen, points Qt at it and
// runs every test inside a QApplication there.
int runTestsOnVirtualScreen(int argc, char** argv, QSize size = QSize(1280, 800));

// The whole screen of the display Qt runs on, as RGB32.
QImage grabScreen();
// Processes events until `done` holds or `timeoutMs` have passed; gives whether it held.
bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 3000);

} // namespace dp::test
