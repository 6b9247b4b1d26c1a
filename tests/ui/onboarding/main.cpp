#include "tests/support/RunOnPrivateDisplay.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

int main(int argc, char** argv)
{
    // The interface's windows draw with the software scene graph on machines without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return dp::test::runTestsOnPrivateDisplay(argc, argv, QSize(640, 600));
}
