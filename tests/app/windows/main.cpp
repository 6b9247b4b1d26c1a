#include "tests/support/RunOnPrivateDisplay.h"
#include "ui/QmlModules.h"

int main(int argc, char** argv)
{
    // The scene graph the program uses (see the program entry).
    dp::ui::chooseSceneGraphBackend();
    return dp::test::runTestsOnPrivateDisplay(argc, argv, QSize(1600, 1000));
}
