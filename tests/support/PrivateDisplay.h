#pragma once

#include <QProcess>
#include <QString>

namespace dp::test {

// A virtual X server (Xvfb) of the test's own, on a display number it picks itself, so that parallel tests never
// share one. Stopped when this goes.
class PrivateDisplay {
public:
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool isRunning() const { return !name_.isEmpty(); }
    // ":N"
    const QString& name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

} // namespace dp::test
