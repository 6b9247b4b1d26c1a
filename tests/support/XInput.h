#pragma once

#include <QPoint>
#include <QString>

namespace dp::test {

// A person's mouse and keyboard on an X display, through the server's XTEST extension (xdotool): the events reach
// whatever window is there, as real input does. Each gives false when xdotool failed.

// Types a key combination, e.g. "ctrl+alt+super+p", "ctrl+comma".
bool typeKeys(const QString& display, const QString& keys);
// Moves the pointer to `at` (screen coordinates).
bool moveMouse(const QString& display, QPoint at);
// Moves the pointer to `at` and clicks `button` (1 left, 3 right) there.
bool click(const QString& display, QPoint at, int button = 1);
// Moves the pointer to `at` and turns the wheel by `notches`: down (the content moves up) when positive.
bool scroll(const QString& display, QPoint at, int notches);
// Presses or releases the left button where the pointer is.
bool pressButton(const QString& display);
bool releaseButton(const QString& display);
// Presses the left button at `from`, moves to `to` and releases it there.
bool drag(const QString& display, QPoint from, QPoint to);

} // namespace dp::test
