/*
 * Hands the command line to a runner that runs the tests on a private display, with the size 1280
 * by 800.
 */
#include "tests/support/RunOnPrivateDisplay.h"

int main(int argc, char** argv)
{
    return dp::test::runTestsOnPrivateDisplay(argc, argv, QSize(1280, 800));
}
