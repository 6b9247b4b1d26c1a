#pragma once

#include "tests/support/HelperProcess.h"

#include <QSize>

namespace dp::test {

// A virtual X server (Xvfb) of the test's own, on a display number it picks itself, so that parallel tests never
// share one. Stopped when this goes.
class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size = QSize(640, 480));

    bool isRunning() const { return !name_.isEmpty(); }
    // ":N"
    const QString& name() const { return name_; }

private:
    HelperProcess server_;
    QString name_;
};

} // namespace dp::test
