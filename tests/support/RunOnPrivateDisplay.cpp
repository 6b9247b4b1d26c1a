/*
 * Starts the display before Qt, since QApplication reads DISPLAY and the platform name when it is
 * made.
 */
#include "tests/support/RunOnPrivateDisplay.h"

#include "tests/support/PrivateDisplay.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

namespace dp::test {

int runTestsOnPrivateDisplay(int argc, char** argv, QSize size)
{
    const PrivateDisplay display(size);
    if (!display.isRunning()) {
        std::fprintf(stderr, "could not start Xvfb\n");
        return 1;
    }
    display.pointQtAtIt();
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}

} // namespace dp::test
