/*
 * Runs the about-panel tests on a private 640 × 480 display.
 */
#include "tests/support/RunOnPrivateDisplay.h"

int main(int argc, char** argv)
{
    return dp::test::runTestsOnPrivateDisplay(argc, argv, QSize(640, 480));
}
