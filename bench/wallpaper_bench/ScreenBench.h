#pragma once

#include "tests/e2e/DriftpaneProcess.h"
#include "tests/support/PrivateBus.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/ScreenProbe.h"

#include <QSize>
#include <QString>

namespace dp::bench {

// What the benchmarks that launch the program on a screen share: a private virtual screen and bus, the screen
// read back, and the moving 1920×1080 30 fps H.264 test clip.
struct ScreenBench {
    explicit ScreenBench(QSize size);

    // Checks that the screen, the bus and the optimised program are there, then makes the clip; says what is
    // missing (as `name`) and gives false when something is.
    bool prepare(const char* name);
    test::ProgramSurroundings surroundings() const { return {display.name(), bus.address(), bus.address()}; }
    // Waits until nothing is shown any more (the last program has gone): false when that did not come.
    bool waitUntilEmpty();

    QSize screen;
    test::PrivateDisplay display;
    test::PrivateBus bus;
    test::ScreenProbe probe;
    QString clip;
};

} // namespace dp::bench
