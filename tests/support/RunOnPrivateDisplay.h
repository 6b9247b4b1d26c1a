#pragma once

#include <QSize>

namespace dp::test {

// The program entry of a test program that needs a real X display: starts a private display, points Qt at it and
// runs every test inside a QApplication there.
int runTestsOnPrivateDisplay(int argc, char** argv, QSize size = QSize(1280, 800));

} // namespace dp::test
