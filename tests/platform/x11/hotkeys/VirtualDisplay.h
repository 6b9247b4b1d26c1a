#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace dp::test {

// A private virtual X server (Xvfb), started on a display number it picks itself and stopped with the object.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return !name_.isEmpty(); }
    // The display name, e.g. ":12".
    const QByteArray& name() const { return name_; }

    // Runs a program against this display and waits for it; gives its exit code, -1 when it could not run.
    int run(const QString& program, const QStringList& arguments) const;

private:
    pid_t pid_ = -1;
    QByteArray name_;
};

} // namespace dp::test
