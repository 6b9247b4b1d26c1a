#pragma once

#include <QElapsedTimer>
#include <QRect>
#include <QSize>

namespace dp::test {
class ScreenProbe;
}

namespace dp::bench {

// Milliseconds from `launch` until any pixel of three rows across a `screen`-sized screen is no longer black (the
// first picture of a player on an empty, black desktop); -1 when none came within `timeoutMs`.
double waitForFirstPicture(const test::ScreenProbe& probe, QSize screen, const QElapsedTimer& launch,
                           int timeoutMs);
// The same, looking only at the screen's columns from 0 to `width` (left of a window the program opens).
double waitForFirstPicture(const test::ScreenProbe& probe, QSize screen, int width, const QElapsedTimer& launch,
                           int timeoutMs);

} // namespace dp::bench
