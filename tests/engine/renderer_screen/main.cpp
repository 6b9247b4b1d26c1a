/*
 * Runs every test in this binary on a virtual screen.
 */
#include "tests/support/VirtualScreen.h"

int main(int argc, char** argv)
{
    return dp::test::runTestsOnVirtualScreen(argc, argv);
}
