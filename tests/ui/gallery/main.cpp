#include "tests/support/RunOnPrivateDisplay.h"

#include <QQuickWindow>

int main(int argc, char** argv)
{
    // As on a machine without a GPU: the software scene graph.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return dp::test::runTestsOnPrivateDisplay(argc, argv);
}
