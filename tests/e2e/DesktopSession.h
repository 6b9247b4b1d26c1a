#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace dp::test {

// A program of a desktop session run on a display for a test: with a home and folders of its own and the given
// session bus, its output thrown away. Stopped when this goes.
class SessionProgram {
public:
    SessionProgram(QString program, QStringList arguments, QString display, QString sessionBus);
    ~SessionProgram();
    SessionProgram(const SessionProgram&) = delete;
    SessionProgram& operator=(const SessionProgram&) = delete;

    // False when the program could not be started.
    bool start();
    void stop();
    bool isRunning() const { return process_.state() != QProcess::NotRunning; }
    // What the program wrote to its standard error, and how it ended if it did: for a failure message.
    QString diagnostics() const;
    const QString& display() const { return display_; }

private:
    QString program_;
    QStringList arguments_;
    QString display_;
    QString sessionBus_;
    QTemporaryDir home_;
    QProcess process_;
};

// pcmanfm drawing its own desktop with icons, as it does under LXDE: a file manager's opaque desktop-type window
// over the whole screen.
class DesktopIcons : public SessionProgram {
public:
    DesktopIcons(QString display, QString sessionBus);
    // Waits until its desktop window is shown; false when it is not within `timeoutMs`.
    bool waitForDesktop(int timeoutMs) const;
};

// openbox, the window manager of LXDE.
class WindowManager : public SessionProgram {
public:
    WindowManager(QString display, QString sessionBus);
    // Waits until it manages the display; false when it does not within `timeoutMs`.
    bool waitUntilManaging(int timeoutMs) const;
};

} // namespace dp::test
