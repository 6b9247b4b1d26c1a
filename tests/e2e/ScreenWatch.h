#pragma once

#include "tests/support/ScreenProbe.h"

#include <QColor>
#include <QImage>
#include <functional>

namespace dp::test {

// Whether the picture shows `colour` (each channel within `tolerance`) at nine points spread over it.
bool showsColour(const QImage& picture, QColor colour, int tolerance = 28);
// Whether nine points spread over the picture are black, as an empty screen is.
bool looksEmpty(const QImage& picture);
// Runs the event loop for a while (so that the test's own bus services keep answering).
void letEventsRun(int milliseconds);

// Waits for what the program shows on a screen, taking pictures now and then.
class ScreenWatch {
public:
    // Pictures taken this far apart are compared to tell a moving picture from a still one.
    static constexpr int gapMs = 500;
    static constexpr int stillForMs = 1500;

    explicit ScreenWatch(const ScreenProbe& probe) : probe_(probe) {}

    QImage picture() const { return probe_.grab(); }
    bool waitForColour(QColor colour, int timeoutMs);
    bool waitUntilEmpty(int timeoutMs);
    bool waitUntilNotEmpty(int timeoutMs);
    // Until two pictures taken a gap apart differ.
    bool waitUntilMoving(int timeoutMs);
    // Until two pictures taken a gap apart are the same, and a third one taken a second later still is.
    bool waitUntilStill(int timeoutMs);
    // Whether the picture goes on changing during `milliseconds`: it never stands the same for `stillForMs`. A
    // paused wallpaper stands still; a playing one on a loaded machine may skip a frame now and then.
    bool keepsMoving(int milliseconds);

private:
    bool waitForPicture(const std::function<bool(const QImage&)>& accept, int timeoutMs);

    const ScreenProbe& probe_;
};

} // namespace dp::test
