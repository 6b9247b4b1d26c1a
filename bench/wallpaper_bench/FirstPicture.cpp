/*
 * Polls three one-pixel-high rows of the screen, about once a millisecond, until some pixel is not
 * black, and gives the time since launch in milliseconds.
 */
#include "FirstPicture.h"

#include "tests/support/ScreenProbe.h"

#include <QImage>
#include <unistd.h>

namespace dp::bench {

double waitForFirstPicture(const test::ScreenProbe& probe, QSize screen, const QElapsedTimer& launch, int timeoutMs)
{
    return waitForFirstPicture(probe, screen, screen.width(), launch, timeoutMs);
}

double waitForFirstPicture(const test::ScreenProbe& probe, QSize screen, int width, const QElapsedTimer& launch,
                           int timeoutMs)
{
    // A quarter, half and three quarters down: 270, 540 and 810 on a 1080-row screen.
    const int rows[] = {screen.height() / 4, screen.height() / 2, 3 * screen.height() / 4};
    while (launch.elapsed() < timeoutMs) {
        for (const int y : rows) {
            const QImage row = probe.grab(QRect(0, y, width, 1));
            const auto* pixels = reinterpret_cast<const QRgb*>(row.constBits());
            for (int x = 0; !row.isNull() && x < row.width(); ++x) {
                // Only the colour bits count; alpha is masked off.
                if ((pixels[x] & 0xffffff) != 0)
                    return double(launch.nsecsElapsed()) / 1e6;
            }
        }
        usleep(1000);
    }
    return -1;
}

} // namespace dp::bench
