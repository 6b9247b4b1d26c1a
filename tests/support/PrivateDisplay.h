#pragma once

#include "tests/support/HelperProcess.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace dp::test {

// A virtual X server (Xvfb) of the test's own, on a display number it picks itself (-displayfd), so that parallel
// tests never share one. Stopped when this goes.
class PrivateDisplay {
public:
    explicit PrivateDisplay(QSize size = QSize(640, 480), int depth = 24);

    bool isRunning() const { return !name_.isEmpty(); }
    // ":N"
    const QString& name() const { return name_; }

    // Points Qt (and every X client this process starts from now on) at this display: DISPLAY, the xcb platform,
    // and nothing left that would send Qt to a Wayland session or scale its windows.
    void pointQtAtIt() const;
    // Runs a program against this display and waits for it; gives its exit code, -1 when it could not run.
    int run(const QString& program, const QStringList& arguments) const;

private:
    HelperProcess server_;
    QString name_;
};

} // namespace dp::test
