/*
 * Judges screen pictures by sampling nine points, and waits by polling ScreenWatch's picture()
 * while running the Qt event loop, so the test's other objects keep getting events meanwhile. Each
 * wait checks its condition before its deadline, sleeping by running events between checks.
 */
#include "tests/e2e/ScreenWatch.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace dp::test {

namespace {

template <typename Test>
bool atNinePoints(const QImage& picture, Test test)
{
    if (picture.isNull())
        return false;
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= 3; ++column) {
            // Points at the quarters: on 1920x1080, x 480, 960 and 1440 with y 270, 540 and 810;
            // edges and corners are never sampled.
            if (!test(picture.pixel(column * picture.width() / 4, row * picture.height() / 4)))
                return false;
        }
    }
    return true;
}

} // namespace

bool showsColour(const QImage& picture, QColor colour, int tolerance)
{
    return atNinePoints(picture, [&](QRgb pixel) { return isCloseTo(QColor(pixel), colour, tolerance); });
}

bool looksEmpty(const QImage& picture)
{
    // Black within a tolerance of 8.
    return showsColour(picture, Qt::black, 8);
}

void letEventsRun(int milliseconds)
{
    QEventLoop loop;
    // Runs events for the time instead of sleeping, so timers and process output keep being
    // handled.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ScreenWatch::waitForPicture(const std::function<bool(const QImage&)>& accept, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // The condition is checked before the deadline, so one already met passes even with a
        // timeout of 0; polls every 50 ms.
        if (accept(picture()))
            return true;
        if (deadline.hasExpired())
            return false;
        letEventsRun(50);
    }
}

bool ScreenWatch::waitForColour(QColor colour, int timeoutMs)
{
    return waitForPicture([&](const QImage& shown) { return showsColour(shown, colour); }, timeoutMs);
}

bool ScreenWatch::waitUntilEmpty(int timeoutMs)
{
    return waitForPicture(looksEmpty, timeoutMs);
}

bool ScreenWatch::waitUntilNotEmpty(int timeoutMs)
{
    return waitForPicture([](const QImage& shown) { return !shown.isNull() && !looksEmpty(shown); }, timeoutMs);
}

bool ScreenWatch::waitUntilMoving(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QImage before = picture();
    for (;;) {
        letEventsRun(gapMs);
        const QImage after = picture();
        // Movement means two successive pictures, both read, that differ.
        if (!before.isNull() && !after.isNull() && after != before)
            return true;
        if (deadline.hasExpired())
            return false;
        before = after;
    }
}

bool ScreenWatch::waitUntilStill(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QImage before = picture();
    for (;;) {
        letEventsRun(gapMs);
        const QImage after = picture();
        // Two equal pictures gapMs apart, then the same picture a second later, so a short pause
        // does not count as still.
        if (!after.isNull() && after == before) {
            letEventsRun(1000);
            if (picture() == after)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        // A fresh picture, since time has passed since the last comparison.
        before = picture();
    }
}

bool ScreenWatch::keepsMoving(int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    QElapsedTimer sinceChange;
    sinceChange.start();
    QImage before = picture();
    while (!deadline.hasExpired()) {
        letEventsRun(gapMs);
        const QImage after = picture();
        if (after.isNull())
            return false;
        // Any change restarts the clock; no change for stillForMs fails, and so does a null
        // picture at once.
        if (after != before)
            sinceChange.restart();
        else if (sinceChange.elapsed() >= stillForMs)
            return false;
        before = after;
    }
    return true;
}

} // namespace dp::test
